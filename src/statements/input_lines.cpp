#include "statements/input_lines.h"

#include "platform/run_error.h"
#include "platform/text.h"

namespace kav {

long InputLine(FileTable& files) {
  return files.IsOpen(kInputFile) ? files.LineNumber(kInputFile) : 0;
}

std::string InputWhere(State& s, long line) {
  std::string name = s.files.IsOpen(kInputFile) ? s.files.NameOf(kInputFile) : s.InFileName;
  if (name.empty()) name = "input";
  return name + ":" + std::to_string(line);
}

std::string ReadStatementLine(State& s, long began) {
  if (!s.files.IsOpen(kInputFile) || s.files.AtEnd(kInputFile))
    throw RunError(InputWhere(s, began) +
                   ": the input ends before the closing \")\" of the statement that begins here");
  return s.files.ReadLine(kInputFile);
}

void ReadStatementText(State& s, long began, std::string& line) {
  if (!s.files.IsOpen(kInputFile) || s.files.AtEnd(kInputFile))
    throw RunError(InputWhere(s, began) +
                   ": the input ends before the closing \")\" of the statement that begins here");
  s.files.ReadLine(kInputFile, line);
  if (const std::size_t semicolon = line.find(';'); semicolon != std::string::npos)
    line.resize(semicolon);
}

std::string CutComment(const std::string& line) {
  const std::size_t semicolon = Pos(line, ";");
  return semicolon == 0 ? line : Left(line, semicolon - 1);
}

std::size_t BlankAfter(std::string_view line, std::size_t pos) {
  return pos == 0 ? 0 : Pos(line, " ", pos + 1);
}

std::string Between(std::string_view line, std::size_t from, std::size_t to) {
  return std::string(BetweenView(line, from, to));
}

std::string_view BetweenView(std::string_view line, std::size_t from, std::size_t to) {
  if (from == 0 || to <= from || from > line.size()) return {};
  return line.substr(from - 1, to - from);
}

}  // namespace kav
