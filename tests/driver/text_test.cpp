// The number-reading rule and the text positions used by every handler.
#include "driver/text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kav {
namespace {

// Pins down the text helpers at their edges: which prefix ReadNumber accepts, how positions count
// from 1 with 0 for absent, and how keywords match regardless of case.
TEST(ReadNumber, LongestDecimalPrefix) {
  struct Case {
    const char* text;
    double value;
  };
  // An exponent without digits is dropped, so "2e+" gives 2, and "0x1F" stops after the 0. Since
  // -1e39 gives 0 though a double can hold it, the accepted range is narrower than double's.
  for (Case c : {Case{"  150 ", 150}, Case{"-80)", -80}, Case{"+2.5x", 2.5}, Case{".5", 0.5},
                 Case{"-.25", -0.25}, Case{"7.", 7}, Case{"1e3", 1000}, Case{"1.5E-2", 0.015},
                 Case{"2e", 2}, Case{"2e+", 2}, Case{"\t 12", 12}, Case{"abc", 0}, Case{"", 0},
                 Case{"-", 0}, Case{".", 0}, Case{"nan", 0}, Case{"inf", 0}, Case{"0x1F", 0},
                 Case{"1e999", 0}, Case{"-1e39", 0}, Case{"1e38", 1e38}}) {
    EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
  }
  // -0 equals 0 in a comparison, so only the sign bit shows it was kept.
  EXPECT_TRUE(std::signbit(ReadNumber("-0")));
}

TEST(TextPositions, OneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(Pos("abc(def", "("), 4u);
  EXPECT_EQ(Pos("abc", "x"), 0u);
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
  EXPECT_EQ(Lower("AbC\xc4"), "abc\xc4");
}

}  // namespace
}  // namespace kav
