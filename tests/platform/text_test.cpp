// The number-reading rule and the text positions used by every handler.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace kav {
namespace {

// Reading stops where the decimal form ends: "2e+" gives 2 because the exponent has no digits, and
// "0x1F" gives 0 where strtod would give 31. Values beyond the range of a float read as 0, so 1e38
// is kept and -1e39 is not.
TEST(ReadNumber, LongestDecimalPrefix) {
  struct Case {
    const char* text;
    double value;
  };
  for (Case c : {Case{"  150 ", 150}, Case{"-80)", -80}, Case{"+2.5x", 2.5}, Case{".5", 0.5},
                 Case{"-.25", -0.25}, Case{"7.", 7}, Case{"1e3", 1000}, Case{"1.5E-2", 0.015},
                 Case{"2e", 2}, Case{"2e+", 2}, Case{"\t 12", 12}, Case{"abc", 0}, Case{"", 0},
                 Case{"-", 0}, Case{".", 0}, Case{"nan", 0}, Case{"inf", 0}, Case{"0x1F", 0},
                 Case{"1e999", 0}, Case{"-1e39", 0}, Case{"1e38", 1e38}}) {
    EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
  }
  // Needs signbit, because -0.0 and 0.0 compare equal.
  EXPECT_TRUE(std::signbit(ReadNumber("-0")));
}

TEST(ReadNumber, NearestValueAsStrtodGivesIt) {
  // Short decimals take a shortcut through one exact multiplication or
  // division; every text must still read as the nearest double.
  std::mt19937 rng(17);
  auto digits = [&](int n) {
    std::string d;
    for (int k = 0; k < n; ++k) d.push_back(static_cast<char>('0' + rng() % 10));
    return d;
  };
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    if (rng() % 3 == 0) text += rng() % 2 ? "-" : "+";
    text += digits(static_cast<int>(rng() % 12));
    if (rng() % 2) text += "." + digits(static_cast<int>(rng() % 14));
    // Both digit runs can be empty, so "-." becomes "-.7" and the text holds a number before an
    // exponent is added.
    if (text.find_first_of("0123456789") == std::string::npos) text += "7";
    if (rng() % 4 == 0) {
      text += rng() % 2 ? "e" : "E";
      if (rng() % 2) text += rng() % 2 ? "-" : "+";
      text += std::to_string(rng() % 40);
    }
    double want = std::strtod(text.c_str(), nullptr);
    // Applies the float limit to the expected value: "5e39" is finite as a double but must read as
    // 0.
    if (!std::isfinite(want) || std::fabs(want) > FLT_MAX) want = 0;
    const double got = ReadNumber(text);
    // Compares bytes so that a zero of the wrong sign fails too.
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << " " << got << " " << want;
  }
}

TEST(TextPositions, OneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(Pos("abc(def", "("), 4u);
  EXPECT_EQ(Pos("abc", "x"), 0u);
  // The third argument is the one-based place where the search starts, itself included: from 3 the
  // space at 2 is passed over and the one at 4 found.
  EXPECT_EQ(Pos("a a a", " ", 3), 4u);
  EXPECT_EQ(Pos("abc", "c", 3), 3u);
  EXPECT_EQ(Pos("abc", "c", 4), 0u);
  EXPECT_EQ(Pos("abc", "c", 99), 0u);
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abc", 3), "c");
  EXPECT_EQ(Mid("abc", 4), "");
  EXPECT_EQ(Left("abc", 5), "abc");
}

TEST(Keywords, CaseIgnoredAndFoundInsideWords) {
  EXPECT_TRUE(HasKeyword("My RefPoint label", "refpoint"));
  EXPECT_TRUE(HasKeyword("; RAILROAD", "road"));
  EXPECT_FALSE(HasKeyword("; rail", "road"));
  // Only the ASCII letters change; the byte above 127 stays as it is.
  EXPECT_EQ(Lower("AbC\xc4"), "abc\xc4");
}

}  // namespace
}  // namespace kav
