// The number-reading rule and the text positions used by every handler.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace kav {
namespace {

TEST(ReadNumber, LongestDecimalPrefix) {
  struct Case {
    const char* text;
    double value;
  };
  // The longest prefix that forms a number counts, after leading blanks: "2e+" has no exponent
  // digits and reads as 2, "0x1F" stops at the x and reads as 0, and text with no number at the
  // front gives 0. Values beyond the range of a float give 0 as well, though the result is a
  // double: -1e39 lies outside, 1e38 inside.
  for (Case c : {Case{"  150 ", 150}, Case{"-80)", -80}, Case{"+2.5x", 2.5}, Case{".5", 0.5},
                 Case{"-.25", -0.25}, Case{"7.", 7}, Case{"1e3", 1000}, Case{"1.5E-2", 0.015},
                 Case{"2e", 2}, Case{"2e+", 2}, Case{"\t 12", 12}, Case{"abc", 0}, Case{"", 0},
                 Case{"-", 0}, Case{".", 0}, Case{"nan", 0}, Case{"inf", 0}, Case{"0x1F", 0},
                 Case{"1e999", 0}, Case{"-1e39", 0}, Case{"1e38", 1e38}}) {
    EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
  }
  // The comparison above takes -0 and 0 as equal, so the kept sign needs a check of its own.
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
  // The fixed seed gives the same texts on every run, so a failing text comes up again.
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    if (rng() % 3 == 0) text += rng() % 2 ? "-" : "+";
    text += digits(static_cast<int>(rng() % 12));
    if (rng() % 2) text += "." + digits(static_cast<int>(rng() % 14));
    // Both digit runs can come out empty, leaving "", "-" or "-."; the 7 gives the text a digit
    // before an exponent may follow.
    if (text.find_first_of("0123456789") == std::string::npos) text += "7";
    if (rng() % 4 == 0) {
      text += rng() % 2 ? "e" : "E";
      if (rng() % 2) text += rng() % 2 ? "-" : "+";
      text += std::to_string(rng() % 40);
    }
    double want = std::strtod(text.c_str(), nullptr);
    // strtod knows only the double's range, so the float limit is applied here: "5e38" is finite
    // but above FLT_MAX, about 3.4e38, and must read as 0. That zero is positive for negative
    // texts too.
    if (!std::isfinite(want) || std::fabs(want) > FLT_MAX) want = 0;
    const double got = ReadNumber(text);
    // Comparing bytes catches an error in the last bit and a lost sign of zero.
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << " " << got << " " << want;
  }
}

// The one-pass reading of short decimals must take every such text and
// read it as ReadNumber does, and leave every other text to ReadNumber.
TEST(ReadShortDecimal, ReadsWhatReadNumberReads) {
  struct Case {
    const char* text;
    bool read;
  };
  // The limit is 15 digits, leading zeros counted and the point not: "12345678901234.5" just fits.
  for (Case c : {Case{"48708.2", true},
                 Case{"-0", true},
                 Case{"+0.0", true},
                 Case{".5", true},
                 Case{"5.", true},
                 Case{"-.5", true},
                 Case{"123456789012345", true},
                 Case{"12345678901234.5", true},
                 Case{"0.00000000000001", true},
                 Case{"1234567890123456", false},
                 Case{"0.000000000000001", false},
                 Case{"1.2.3", false},
                 Case{"1..2", false},
                 Case{".", false},
                 Case{"-.", false},
                 Case{"", false},
                 Case{"+", false},
                 Case{"+-1", false},
                 Case{"1e5", false},
                 Case{" 1", false},
                 Case{"1 ", false},
                 Case{"(1", false},
                 Case{"1)", false}}) {
    // A refused text must leave the output as it was, which this starting value shows.
    double got = 12345;
    ASSERT_EQ(ReadShortDecimal(c.text, &got), c.read) << c.text;
    const double want = c.read ? ReadNumber(c.text) : 12345;
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.text;
  }
  std::mt19937 rng(29);
  const char kBytes[] = "0123456789.+-e ()x\t";
  for (int round = 0; round < 300000; ++round) {
    std::string text;
    const int length = static_cast<int>(rng() % 19);
    // Mostly digits with a point and a sign, sometimes any of the bytes.
    const bool any = rng() % 4 == 0;
    if (!any && rng() % 3 == 0) text += rng() % 2 ? "-" : "+";
    for (int k = 0; k < length; ++k) {
      // Index 10 is the point, so 11 choices give digits and points; the other range leaves out
      // the array's closing null.
      const std::size_t pick = any ? rng() % (sizeof kBytes - 1) : rng() % 11;
      // A second point becomes a 0, so texts with two points are tried only in the table above.
      text.push_back(kBytes[pick == 10 && text.find('.') != std::string::npos ? 0 : pick]);
    }
    // What the text is meant to be: a sign, then digits with one point.
    const std::size_t body = text.find_first_not_of("+-") == 1 ? 1 : 0;
    const std::string digits = text.substr(body);
    // Only a single leading sign is split off: "+-1" keeps both signs in digits and fails the
    // character check.
    const bool short_decimal =
        (body == 0 || text.size() > 1) &&
        digits.find_first_not_of("0123456789.") == std::string::npos &&
        std::count(digits.begin(), digits.end(), '.') <= 1 &&
        digits.find_first_of("0123456789") != std::string::npos &&
        digits.size() - std::count(digits.begin(), digits.end(), '.') <= 15 &&
        text.find_first_of("+-", body) == std::string::npos;
    double got = 12345;
    const bool read = ReadShortDecimal(text, &got);
    ASSERT_EQ(read, short_decimal) << "\"" << text << "\"";
    if (!read) {
      EXPECT_EQ(got, 12345) << text;
      continue;
    }
    const double want = ReadNumber(text);
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << " " << got << " " << want;
  }
}

TEST(TextPositions, OneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(Pos("abc(def", "("), 4u);
  EXPECT_EQ(Pos("abc", "x"), 0u);
  // The start is one-based and itself searched: from 3 the blank at 2 is passed over and the one
  // at 4 found.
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
  // Only ASCII letters are lowered; a byte above 0x7F passes unchanged.
  EXPECT_EQ(Lower("AbC\xc4"), "abc\xc4");
}

}  // namespace
}  // namespace kav
