#include "lwm/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace kav {

namespace {

// Seven significant digits of a > 0 and the power of ten of the first one.
// The digits beyond the seventh are taken from the exact decimal expansion
// of the single value (120 digits hold every float exactly), so only a true
// half is a tie. A tie rounds half up, that is the magnitude up and so away
// from zero: -179.53125 gives -179.5313 and 1234566.5 gives 1234567.
void SevenDigits(double a, std::string& digits, int& exp10) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.120e", a);
  std::string text(buf);
  auto e = text.find('e');
  exp10 = std::stoi(text.substr(e + 1));
  std::string all;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') all.push_back(text[i]);
  digits = all.substr(0, 7);
  if (all.size() > 7 && all[7] >= '5') {
    int k = 6;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
      digits = "1000000";
      ++exp10;
    }
  }
}

std::string StripTrailingZeros(std::string s) {
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

}  // namespace

std::string NumberText(float v) {
  // Callers keep non-finite values out of their lines; this is a last guard.
  if (!std::isfinite(v) || v == 0) return " 0";
  std::string sign = v < 0 ? "-" : " ";
  float mag = std::fabs(v);
  if (mag < 1e7f && mag == std::floor(mag)) return sign + std::to_string(static_cast<long>(mag));
  std::string digits;
  int exp10 = 0;
  SevenDigits(std::fabs(static_cast<double>(v)), digits, exp10);
  if (exp10 >= 7 || exp10 < -7) {
    // Exponent form for magnitudes that seven digits cannot show in full.
    std::string frac = StripTrailingZeros(digits.substr(1));
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    return sign + digits.substr(0, 1) + (frac.empty() ? "" : "." + frac) + e;
  }
  if (exp10 >= 0) {
    std::string whole = digits.substr(0, static_cast<std::size_t>(exp10) + 1);
    std::string frac = StripTrailingZeros(digits.substr(static_cast<std::size_t>(exp10) + 1));
    return sign + whole + (frac.empty() ? "" : "." + frac);
  }
  std::string frac = std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
  return sign + "." + StripTrailingZeros(frac);
}

char* PutLargerNumberText(char* p, float v) {
  const float mag = std::fabs(v);
  if (!(mag < 1e7f) || mag != std::floor(mag)) {
    const std::string text = NumberText(v);
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
  }
  // Two digits at a time, from the last one back.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto whole = static_cast<unsigned>(mag);
  int count = 1;
  for (unsigned rest = whole; rest >= 10; rest /= 10) ++count;
  *p = v < 0 ? '-' : ' ';
  char* const end = p + 1 + count;
  char* q = end;
  while (whole >= 100) {
    const unsigned pair = whole % 100;
    whole /= 100;
    q -= 2;
    q[0] = kPairs[2 * pair];
    q[1] = kPairs[2 * pair + 1];
  }
  if (whole >= 10) {
    q -= 2;
    q[0] = kPairs[2 * whole];
    q[1] = kPairs[2 * whole + 1];
  } else {
    *--q = static_cast<char>('0' + whole);
  }
  return end;
}

void AppendNumberText(std::string& out, float v) {
  char text[kNumberTextMax];
  out.append(text, PutNumberText(text, v));
}

std::string TrimmedNumberText(float v) {
  std::string t = NumberText(v);
  return t[0] == ' ' ? t.substr(1) : t;
}

std::string ConsoleNumber(float v) { return NumberText(v) + " "; }

}  // namespace kav
