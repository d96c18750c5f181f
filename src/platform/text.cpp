#include "platform/text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kav {

namespace {
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerChar(c);
  return out;
}

bool HasKeyword(std::string_view s, std::string_view word) {
  if (word.empty()) return true;
  if (s.size() < word.size()) return false;
  // The places where word may start: its first letter in either case, each
  // found with memchr, so that a long line costs little more than one pass
  // per word.
  const std::size_t last = s.size() - word.size();
  const char lower = word[0];
  const char upper = (lower >= 'a' && lower <= 'z') ? static_cast<char>(lower - 'a' + 'A') : lower;
  auto next = [&](char c, std::size_t from) -> std::size_t {
    if (from > last) return std::string_view::npos;
    const void* p = std::memchr(s.data() + from, c, last - from + 1);
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - s.data())
             : std::string_view::npos;
  };
  std::size_t at_lower = next(lower, 0);
  std::size_t at_upper = upper == lower ? std::string_view::npos : next(upper, 0);
  for (;;) {
    const std::size_t i = std::min(at_lower, at_upper);
    if (i == std::string_view::npos) return false;
    std::size_t k = 0;
    while (k < word.size() && LowerChar(s[i + k]) == word[k]) ++k;
    if (k == word.size()) return true;
    if (i == at_lower)
      at_lower = next(lower, i + 1);
    else
      at_upper = next(upper, i + 1);
  }
}

std::size_t Pos(std::string_view s, std::string_view sub, std::size_t start) {
  if (start < 1) start = 1;
  if (start > s.size() + 1) return 0;
  auto p = s.find(sub, start - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::string Mid(std::string_view s, std::size_t start, std::size_t len) {
  if (start < 1) start = 1;
  if (start > s.size()) return {};
  return std::string(s.substr(start - 1, len));
}

std::string Left(std::string_view s, std::size_t len) { return std::string(s.substr(0, len)); }

namespace {
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace

bool ReadShortDecimal(std::string_view text, double* value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Fifteen digits and a point at most.
  if (end - p > 16) return false;
  std::uint64_t whole = 0;
  std::size_t digits = 0, fraction = 0;
  bool point = false;
  for (; p < end; ++p) {
    if (IsDigit(*p)) {
      whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
      ++digits;
      fraction += point ? 1 : 0;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0 || digits > 15) return false;
  // Below 10^15 the digits are an exact double, and one exact division
  // gives the nearest value, as ReadNumber's shortcut does.
  const double v = static_cast<double>(whole) / kPowersOfTen[fraction];
  *value = negative ? -v : v;
  return true;
}

double ReadNumber(std::string_view text) {
  std::size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::size_t start = i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The digits are gathered into a whole number on the way; below 2^53 it
  // holds them exactly.
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  std::uint64_t whole = 0;
  bool exact = true;
  int scale = 0;  // power of ten the whole number is to be taken with
  std::size_t digits = 0;
  auto take = [&](char c) {
    if (whole < (kExactLimit - 9) / 10)
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    else
      exact = false;
    ++digits;
  };
  while (i < n && IsDigit(text[i])) take(text[i++]);
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      take(text[i++]);
      --scale;
    }
  }
  if (digits == 0) return 0;
  std::size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool down = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) down = text[j++] == '-';
    if (j < n && IsDigit(text[j])) {
      int power = 0;
      while (j < n && IsDigit(text[j])) {
        if (power < 10000) power = power * 10 + (text[j] - '0');
        ++j;
      }
      scale += down ? -power : power;
      end = j;
    }
  }
  double v = 0;
  if (exact && scale >= -22 && scale <= 22) {
    // Both factors are exact doubles, so one multiplication or division
    // gives the nearest value, as strtod does.
    const double w = static_cast<double>(whole);
    v = scale >= 0 ? w * kPowersOfTen[scale] : w / kPowersOfTen[-scale];
    if (negative) v = -v;
  } else {
    // from_chars reads the same text to the same nearest value as strtod,
    // but takes no sign "+" and reports values beyond the double range;
    // those few go through strtod.
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last) {
      std::string number(text.substr(start, end - start));
      v = std::strtod(number.c_str(), nullptr);
    }
  }
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return 0;
  return v;
}

}  // namespace kav
