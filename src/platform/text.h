// Text mechanics shared by every subsystem: 1-based positions (0 = not
// found), lower-case keyword tests and the number-reading rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kav {

std::string Lower(std::string_view s);
// True when word (lower case) occurs anywhere in the lower-case form of s.
bool HasKeyword(std::string_view s, std::string_view word);

// 1-based position of the first occurrence of sub in s at or after position
// start; 0 when there is none.
std::size_t Pos(std::string_view s, std::string_view sub, std::size_t start = 1);
// Up to len characters of s from 1-based position start; empty when start
// lies beyond the end.
std::string Mid(std::string_view s, std::size_t start, std::size_t len = std::string_view::npos);
std::string Left(std::string_view s, std::size_t len);

// Reads a number from the start of text: leading blanks are skipped and the
// longest prefix that forms a decimal number (sign, digits, decimal point,
// exponent) is taken. No such prefix, or a value beyond the single-precision
// range, reads as 0. Never fails.
double ReadNumber(std::string_view text);
// Reads text that is a short decimal and nothing else, as most coordinate
// fields are: a sign, then at most 15 digits with or without one decimal
// point among them. Gives what ReadNumber gives for it, in one pass; false,
// with value untouched, for any other text.
bool ReadShortDecimal(std::string_view text, double* value);

}  // namespace kav
