// The text form of every number in an output or temporary line, and the
// form of numbers printed on the console.
#pragma once

#include <cstddef>
#include <string>

namespace kav {

// Number text of a single-precision value: a blank for zero or more, "-" for
// a negative value, then up to seven significant digits; no 0 before the
// decimal point below 1, trailing fraction zeros dropped.
std::string NumberText(float v);
// The longest number text: a sign, a point, six zeros and seven digits.
constexpr std::size_t kNumberTextMax = 15;
// Writes the number text of v at p, which has room for kNumberTextMax
// characters, and returns the end; whole values, the usual case, are
// written without building a string first.
char* PutNumberText(char* p, float v);
// Appends the number text of v to out, as out += NumberText(v) does.
void AppendNumberText(std::string& out, float v);
// Number text without its leading blank (a minus sign stays).
std::string TrimmedNumberText(float v);
// A number as an item of a console line: number text and one trailing blank.
std::string ConsoleNumber(float v);

}  // namespace kav
