/*
 * Reads on in a statement's input and cuts fields from its lines. Positions count from 1 and 0
 * means not found, so a failed search passes through BlankAfter and Between as empty text. Callers
 * take InputLine before reading on, since the readers name that line when the input ends early.
 */
#include "statements/input_lines.h"

#include "platform/run_error.h"
#include "platform/text.h"
#include "platform/work_files.h"

namespace kav {

long InputLine(FileTable& files) {
  return files.IsOpen(kInputFile) ? files.LineNumber(kInputFile) : 0;
}

std::string InputWhere(FileTable& files, const std::string& in_name, long line) {
  std::string name = files.IsOpen(kInputFile) ? files.NameOf(kInputFile) : in_name;
  if (name.empty()) name = "input";
  return name + ":" + std::to_string(line);
}

std::string ReadStatementLine(FileTable& files, const std::string& in_name, long began) {
  if (!files.IsOpen(kInputFile) || files.AtEnd(kInputFile))
    throw RunError(InputWhere(files, in_name, began) +
                   ": the input ends before the closing \")\" of the statement that begins here");
  return files.ReadLine(kInputFile);
}

void ReadStatementText(FileTable& files, const std::string& in_name, long began,
                       std::string& line) {
  if (!files.IsOpen(kInputFile) || files.AtEnd(kInputFile))
    throw RunError(InputWhere(files, in_name, began) +
                   ": the input ends before the closing \")\" of the statement that begins here");
  files.ReadLine(kInputFile, line);
  // "ab;c" gives index 2, counted from 0, which is also the length to keep.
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
  // With "A 12 B", from 3 and to 5 give "12". A from behind the end is caught because substr could
  // throw; a to behind it just takes the rest.
  if (from == 0 || to <= from || from > line.size()) return {};
  return line.substr(from - 1, to - from);
}

}  // namespace kav
