// The text form of every number in an output or temporary line, and the
// form of numbers printed on the console.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kav {

// Number text of a single-precision value: a blank for zero or more, "-" for
// a negative value, then up to seven significant digits; no 0 before the
// decimal point below 1, trailing fraction zeros dropped.
std::string NumberText(float v);
// The longest number text: a sign, a point, six zeros and seven digits.
constexpr std::size_t kNumberTextMax = 15;
// Writes the number text of v at p, which has room for kNumberTextMax
// characters, and returns the end. Inline for the small whole values that
// nearly every number of a record is (vertex coordinates 0 to 255, areas,
// counts): their texts are looked up.
inline char* PutNumberText(char* p, float v);
// The same for any value, without the lookup; whole values are still
// written without building a string first.
char* PutLargerNumberText(char* p, float v);
// Writes the number texts of a and b at p, as "a, b" (room for
// 2 * kNumberTextMax + 2 characters), and returns the end: the two values
// of a vertex, an area or a cell in their lines.
inline char* PutNumberPair(char* p, float a, float b);
// Appends the number text of v to out, as out += NumberText(v) does.
void AppendNumberText(std::string& out, float v);
// Number text without its leading blank (a minus sign stays).
std::string TrimmedNumberText(float v);
// A number as an item of a console line: number text and one trailing blank.
std::string ConsoleNumber(float v);

// The texts of the whole values below kSmallWholes: a blank and the digits,
// at most four characters.
struct SmallWholeText {
  char text[4];
  std::uint8_t size;
};
inline constexpr int kSmallWholes = 1000;
inline constexpr std::array<SmallWholeText, kSmallWholes> kSmallWholeTexts = [] {
  std::array<SmallWholeText, kSmallWholes> t{};
  for (int v = 0; v < kSmallWholes; ++v) {
    SmallWholeText& e = t[static_cast<std::size_t>(v)];
    const int digits = v < 10 ? 1 : v < 100 ? 2 : 3;
    e.text[0] = ' ';
    for (int k = digits, rest = v; k >= 1; --k, rest /= 10)
      e.text[k] = static_cast<char>('0' + rest % 10);
    e.size = static_cast<std::uint8_t>(digits + 1);
  }
  return t;
}();

inline char* PutNumberText(char* p, float v) {
  // Zero of either sign is " 0" as in the general form.
  if (v >= 0 && v < kSmallWholes) {
    const int whole = static_cast<int>(v);
    if (static_cast<float>(whole) == v) {
      const SmallWholeText& e = kSmallWholeTexts[static_cast<std::size_t>(whole)];
      std::memcpy(p, e.text, sizeof e.text);
      return p + e.size;
    }
  }
  return PutLargerNumberText(p, v);
}

inline char* PutNumberPair(char* p, float a, float b) {
  p = PutNumberText(p, a);
  *p++ = ',';
  *p++ = ' ';
  return PutNumberText(p, b);
}

}  // namespace kav
