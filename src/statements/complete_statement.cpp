#include "statements/complete_statement.h"

#include <cstring>

#include "clip/finish_pool.h"
#include "platform/run_error.h"
#include "platform/text.h"
#include "platform/work_files.h"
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

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where a line appended by AppendUpToComment ends, and whether it has a ")".
struct AppendedText {
  std::size_t length = 0;  // bytes of the text before its first ";"
  bool closes = false;
};

// AppendClosedUp for the text of a line up to its first ";", in one pass:
// runs of other bytes are appended whole.
AppendedText AppendUpToComment(std::string& line, std::string_view text) {
  const char* const p = text.data();
  const std::size_t n = text.size();
  AppendedText a;
  std::size_t i = 0;
  for (;;) {
    std::size_t j = i;
    for (; j < n; ++j) {
      const char c = p[j];
      if (c == ' ' || c == '\t' || c == ';') break;
      a.closes = a.closes || c == ')';
    }
    line.append(p + i, j - i);
    if (j == n || p[j] == ';') {
      a.length = j;
      return a;
    }
    if (line.empty() || line.back() != ' ') line.push_back(' ');
    for (++j; j < n && IsBlank(p[j]);) ++j;
    i = j;
  }
}

}  // namespace

void AppendClosedUp(std::string& line, std::string_view text) {
  const char* const p = text.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i;
    while (j < n && !IsBlank(p[j])) ++j;
    line.append(p + i, j - i);
    if (j == n) return;
    if (line.empty() || line.back() != ' ') line.push_back(' ');
    for (++j; j < n && IsBlank(p[j]);) ++j;
    i = j;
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

void CollectStatementByLine(StatementParts& s, long began, std::string_view closing) {
  do {
    ReadStatementText(s.io.files, s.out.InFileName, began, s.lines.NextLine);
    AppendJoinedLine(s.lines.CurLine, s.lines.NextLine);
  } while (Pos(s.lines.NextLine, ")") == 0);
  CompleteStatement(s);
  const std::size_t close = Pos(s.lines.CurLine, ")");
  s.lines.CurLine.resize(close - 1);
  s.lines.CurLine += closing;
  s.lines.CurLine += " ) ";
  CompleteStatement(s);
}

namespace {

// Whether the arguments of line, the text behind its first "(", are in
// normal form and hold no ")": a blank right behind the "(", no TAB, no
// two blanks in a row. Lines closed up onto such a text leave it in normal
// form, so that CompleteStatement has nothing left to change but the blank
// in front of the ")".
bool ArgumentsInNormalForm(std::string_view line) {
  const std::size_t open = line.find('(');
  if (open == std::string_view::npos || open + 1 >= line.size() || line[open + 1] != ' ')
    return false;
  for (std::size_t k = open + 1; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '\t' || c == ')' || (c == ' ' && k + 1 < line.size() && line[k + 1] == ' '))
      return false;
  }
  return true;
}

}  // namespace

void CollectStatement(StatementParts& s, long began, std::string_view closing) {
  if (closing.find(')') != std::string_view::npos || !ArgumentsInNormalForm(s.lines.CurLine)) {
    CollectStatementByLine(s, began, closing);
    return;
  }
  FileTable& files = s.io.files;
  std::string& line = s.lines.CurLine;
  // Where the text of the line read last begins in line.
  std::size_t last_start = line.size();
  bool closes = false;
  while (!closes) {
    // The whole lines the input buffer holds, read where they stand.
    const std::string_view buffered =
        files.IsOpen(kInputFile) ? files.Buffered(kInputFile) : std::string_view();
    const char* const p = buffered.data();
    std::size_t at = 0;
    long lines = 0;
    std::string_view last;
    while (!closes && at < buffered.size()) {
      const void* lf = std::memchr(p + at, '\n', buffered.size() - at);
      if (!lf) break;
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - p);
      // A CR in front of the LF belongs to the line end, as ReadLine has it.
      const std::size_t text_end = end > at && p[end - 1] == '\r' ? end - 1 : end;
      const std::string_view text(p + at, text_end - at);
      last_start = line.size();
      const AppendedText appended = AppendUpToComment(line, text);
      closes = appended.closes;
      last = text.substr(0, appended.length);
      at = end + 1;
      ++lines;
    }
    if (lines > 0) {
      s.lines.NextLine.assign(last);
      files.Consume(kInputFile, at, lines);
    }
    if (closes) break;
    // A line that runs on beyond the buffer, the last one without a line
    // end, or the end of the input: through the file table.
    ReadStatementText(files, s.out.InFileName, began, s.lines.NextLine);
    last_start = line.size();
    AppendClosedUp(line, s.lines.NextLine);
    closes = s.lines.NextLine.find(')') != std::string::npos;
  }
  // The first ")" is the one of the line read last. What CompleteStatement
  // does to the whole comes down to a blank in front of it; the text from
  // there on makes way for closing and a ")" of its own.
  const std::size_t close = line.find(')', last_start);
  line.resize(close);
  if (line.back() != ' ') line.push_back(' ');
  AppendClosedUp(line, closing);
  AppendClosedUp(line, " ) ");
}

}  // namespace kav
