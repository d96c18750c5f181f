#include "statements/complete_statement.h"

#include "clip/finish_pool.h"
#include "platform/run_error.h"
#include "platform/text.h"
#include "statements/input_lines.h"

namespace kav {

namespace {

constexpr int kMaxJoinedLines = 5;

// A ")" in the first column does not close anything: the statement goes on.
bool HasClosing(const std::string& line) { return Pos(line, ")") >= 2; }

[[noreturn]] void StopIncomplete(FinishHooks& hooks, Console& con, FileTable& files,
                                 const RecordOutput& out, long began) {
  // The message and its pause come after everything before the statement.
  WaitForFinishers(hooks);
  PrintLine(con, "Error in SCASM-Code! no \")\" found in line");
  PrintLine(con, " Check your code and unwrap the lines!!");
  Pause(con);
  throw RunError(InputWhere(files, out.InFileName, began) +
                 ": no closing \")\" in this statement line or the five lines after it");
}

// One blank after the first "(", none of TAB or blank runs behind it.
void NormaliseArguments(std::string& line) {
  const std::size_t open = Pos(line, "(");
  if (open == 0) {
    if (line.empty() || line[0] != ' ') line.insert(0, " ");
    return;
  }
  if (open == line.size() || line[open] != ' ') line.insert(open, " ");
  // TABs count as blanks; each blank followed by another one goes, and the
  // text closes up in place.
  char* const text = line.data();
  const std::size_t n = line.size();
  auto blank = [text](std::size_t k) { return text[k] == ' ' || text[k] == '\t'; };
  std::size_t kept = open;
  bool is_blank = open < n && blank(open);
  for (std::size_t k = open; k < n; ++k) {
    const bool next_blank = k + 1 < n && blank(k + 1);
    text[kept] = is_blank ? ' ' : text[k];
    kept += !(is_blank && next_blank);
    is_blank = next_blank;
  }
  line.resize(kept);
}

}  // namespace

void AppendClosedUp(std::string& line, std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t')
      line.push_back(c);
    else if (line.empty() || line.back() != ' ')
      line.push_back(' ');
  }
}

void AppendJoinedLine(std::string& line, std::string_view joined) {
  // Before the first "(" the normal form keeps every byte.
  std::size_t verbatim = 0;
  if (line.find('(') == std::string::npos) {
    const std::size_t open = joined.find('(');
    verbatim = open == std::string_view::npos ? joined.size() : open + 1;
  }
  line.append(joined.substr(0, verbatim));
  AppendClosedUp(line, joined.substr(verbatim));
}

void CompleteStatement(StatementParts& s) {
  long began = 0;
  for (int joined = 0; !HasClosing(s.lines.CurLine) && joined < kMaxJoinedLines; ++joined) {
    if (joined == 0) began = InputLine(s.io.files);
    AppendJoinedLine(s.lines.CurLine, ReadStatementLine(s.io.files, s.out.InFileName, began));
  }
  if (!HasClosing(s.lines.CurLine)) StopIncomplete(s.hooks, s.io.con, s.io.files, s.out, began);

  const std::size_t close = Pos(s.lines.CurLine, ")");
  if (s.lines.CurLine[close - 2] != ' ') s.lines.CurLine.insert(close - 1, " ");
  NormaliseArguments(s.lines.CurLine);
}

}  // namespace kav
