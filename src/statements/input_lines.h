// Reading further lines of a statement from the input, and the positions of
// fields in a statement line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace kav {

// Number of the input line read last; 0 while no input file is open.
long InputLine(FileTable& files);
// "FILE:LINE" of an input line, for error reports; in_name is the name
// typed by the user, for when the input is not open.
std::string InputWhere(FileTable& files, const std::string& in_name, long line);
// Reads the next input line of a statement that began in line began; the
// end of the input there stops the run with an error naming that line.
std::string ReadStatementLine(FileTable& files, const std::string& in_name, long began);
// The same into line, with the text from the first ";" on cut off.
void ReadStatementText(FileTable& files, const std::string& in_name, long began,
                       std::string& line);
// The text before the first ";" (all of it when there is none).
std::string CutComment(const std::string& line);

// The next blank after position pos; 0 when pos is 0 (a border that was not
// found has no successor) or when there is none.
std::size_t BlankAfter(std::string_view line, std::size_t pos);
// The text from position from up to, not including, position to; empty
// when either border is missing (0) or to does not lie behind from.
std::string Between(std::string_view line, std::size_t from, std::size_t to);
// The same text as a view into line.
std::string_view BetweenView(std::string_view line, std::size_t from, std::size_t to);

}  // namespace kav
