#include "statements/complete_statement.h"

#include <array>
#include <cstring>

#include "clip/finish_pool.h"
#include "platform/run_error.h"
#include "platform/text.h"
#include "platform/work_files.h"
#include "statements/input_lines.h"

namespace kav {

namespace {

constexpr int kMaxJoinedLines = 5;
// Bytes a statement collects before CollectStatement hands it to take:
// often enough that it stays in the cache, seldom enough that the calls
// cost little.
constexpr std::size_t kTakeEvery = 2048;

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

// The bytes a line scan stops at; all others are copied as they stand.
enum ByteClass : unsigned char { kPlain, kBlank, kTab, kClose, kComment, kLf, kCr };

constexpr std::array<unsigned char, 256> kByteClasses = [] {
  std::array<unsigned char, 256> c{};
  c[' '] = kBlank;
  c['\t'] = kTab;
  c[')'] = kClose;
  c[';'] = kComment;
  c['\n'] = kLf;
  c['\r'] = kCr;
  return c;
}();

// A line of the input buffer, as ScanLine read it.
struct ScannedLine {
  std::size_t next = 0;    // where the next line begins
  std::size_t length = 0;  // bytes of its text: up to its first ";", without the line end
  bool closes = false;     // whether that text holds a ")"
};

// Appends the text of the line at p[at] on to line closed up, as reading it
// with ReadStatementText and appending it with AppendClosedUp does, in one
// pass that copies the stretches already in normal form whole. False, with
// nothing appended, when the buffer p[0, n) ends before the line's LF.
bool ScanLine(std::string& line, const char* p, std::size_t n, std::size_t at,
              ScannedLine* scanned) {
  const std::size_t old = line.size();
  // Whether the text so far ends with a blank, the bytes not appended yet
  // included.
  bool blank = old > 0 && line[old - 1] == ' ';
  bool closes = false;
  std::size_t copy_from = at;
  for (std::size_t j = at;; ++j) {
    if (j == n) {
      line.resize(old);
      return false;
    }
    // Digits, points, signs and letters first, without the table.
    if (p[j] > ')' && p[j] != ';') {
      blank = false;
      continue;
    }
    const unsigned char k = kByteClasses[static_cast<unsigned char>(p[j])];
    if (k == kPlain || (k == kBlank && !blank)) {
      blank = k == kBlank;
      continue;
    }
    if (k == kClose) {
      closes = true;
      blank = false;
      continue;
    }
    // A CR is the line end only right in front of the LF.
    if (k == kCr && j + 1 < n && p[j + 1] != '\n') {
      blank = false;
      continue;
    }
    line.append(p + copy_from, j - copy_from);
    copy_from = j + 1;
    if (k == kBlank) continue;
    if (k == kTab) {
      if (!blank) line.push_back(' ');
      blank = true;
      continue;
    }
    // The end of the text: ";", LF, or CR LF; the comment is passed over.
    std::size_t lf = j;
    if (k == kComment) {
      const void* found = std::memchr(p + j, '\n', n - j);
      if (!found) {
        line.resize(old);
        return false;
      }
      lf = static_cast<std::size_t>(static_cast<const char*>(found) - p);
    } else if (k == kCr) {
      if (j + 1 == n) {
        line.resize(old);
        return false;
      }
      lf = j + 1;
    }
    scanned->next = lf + 1;
    scanned->length = j - at;
    scanned->closes = closes;
    return true;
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
  CollectStatement(s, began, closing, TakeArguments());
}

void CollectStatement(StatementParts& s, long began, std::string_view closing,
                      const TakeArguments& take) {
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
    // Room for all of them, which in normal form take no more bytes than
    // they hold, and for as many again: a statement that runs on into the
    // next buffer, as a long one does, grows into room it has rather than
    // copy what it holds onto fresh pages. One whose arguments are taken
    // as it grows stays short.
    if (!take) line.reserve(line.size() + 2 * buffered.size());
    const char* const p = buffered.data();
    std::size_t at = 0;
    long lines = 0;
    std::string_view last;
    ScannedLine scanned;
    while (!closes) {
      const std::size_t start = line.size();
      if (!ScanLine(line, p, buffered.size(), at, &scanned)) break;
      last_start = start;
      closes = scanned.closes;
      last = buffered.substr(at, scanned.length);
      at = scanned.next;
      ++lines;
      if (take && !closes && line.size() >= kTakeEvery) take(line);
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
    if (take && !closes && line.size() >= kTakeEvery) take(line);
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
