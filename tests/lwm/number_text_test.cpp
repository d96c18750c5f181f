// Number text: the one form of every number in an output or temporary line.
#include "lwm/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace kav {
namespace {

struct TextCase {
  float v;
  const char* text;
};

TEST(NumberText, FormsOfWholeAndFractionalValues) {
  const TextCase cases[] = {
      {16.875f, " 16.875"},       {9.140625f, " 9.140625"}, {-169.21875f, "-169.2188"},
      {0.3515625f, " .3515625"},  {5, " 5"},                {0, " 0"},
      {-171, "-171"},             {-0.0f, " 0"},            {90, " 90"},
      {-180, "-180"},             {19.6875f, " 19.6875"},   {-0.5f, "-.5"},
      {1234567, " 1234567"},      {9999999, " 9999999"},    {0.1f, " .1"},
      {1.0f / 3, " .3333333"},    {2.0f / 3, " .6666667"},  {-92.8125f, "-92.8125"},
      {195.5f, " 195.5"},         {0.05f, " .05"},          {100.25f, " 100.25"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(NumberText(c.v), c.text) << c.v;
}

TEST(NumberText, ExactHalfBeyondTheSeventhDigitRoundsAwayFromZero) {
  // Both values are exact in single precision and end in a 5 at the eighth
  // digit; rounding half to even would give -179.5312 and 1234566.
  EXPECT_EQ(NumberText(-179.53125f), "-179.5313");
  EXPECT_EQ(NumberText(179.53125f), " 179.5313");
  EXPECT_EQ(NumberText(1234566.5f), " 1234567");
  // Just below and just above the half are decided by the exact value.
  EXPECT_EQ(NumberText(0.12345674f), " .1234567");
  EXPECT_EQ(NumberText(0.12345676f), " .1234568");
}

TEST(NumberText, EveryWholeNumberOfTheRecordsIsItsDigits) {
  // Cell columns and rows, areas, vertex coordinates, counts and labels all
  // lie within the 16-bit range.
  for (int v = -32768; v <= 32767; ++v) {
    const std::string digits = std::to_string(std::abs(v));
    ASSERT_EQ(NumberText(static_cast<float>(v)), (v < 0 ? "-" : " ") + digits) << v;
    ASSERT_EQ(TrimmedNumberText(static_cast<float>(v)), (v < 0 ? "-" : "") + digits) << v;
  }
}

TEST(NumberText, TrimmedAndConsoleForms) {
  EXPECT_EQ(TrimmedNumberText(7), "7");
  EXPECT_EQ(TrimmedNumberText(-1), "-1");
  EXPECT_EQ(TrimmedNumberText(0.3515625f), ".3515625");
  EXPECT_EQ(TrimmedNumberText(-169.21875f), "-169.2188");
  EXPECT_EQ(ConsoleNumber(0), " 0 ");
  EXPECT_EQ(ConsoleNumber(12), " 12 ");
  EXPECT_EQ(ConsoleNumber(-3), "-3 ");
}

TEST(NumberText, WrittenInPlaceAsTheStringForm) {
  // Values where the fast paths for whole numbers (the looked-up small
  // ones and the others) could part from the full rounding: zeros, the edges of the whole range,
  // values next to powers of ten and to the seventh digit, and the ends of single precision.
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> values = {
      0.0f,          -0.0f,          1,           -1,          9,           10,
      99,            100,            999999,      1000000,     9999999,     -9999999,
      1e7f,          -1e7f,          10000001.0f, 16777216.0f, 16777218.0f, 1e8f,
      123456792.0f,  9999999.5f,     0.5f,        -0.5f,       0.1f,        1e-7f,
      9.9999999e-8f, 1e-8f,          1.5e-45f,    -1.5e-45f,   1234566.5f,  -179.53125f,
      0.99999994f,   99.99999f,      1.234567e-7f, 3.4028235e38f, -3.4028235e38f,
      inf,           -inf,           std::nanf("")};
  for (int e = -8; e <= 8; ++e) {
    const float p = std::pow(10.0f, static_cast<float>(e));
    for (const float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, inf)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  // Whole values and halves on both sides of the looked-up small wholes
  // and across their end, and the values next to that end.
  for (int k = -2 * (kSmallWholes + 10); k <= 2 * (kSmallWholes + 10); ++k)
    values.push_back(static_cast<float>(k) / 2);
  for (const float edge : {0.0f, 1.0f, 9.0f, 99.0f, 255.0f, static_cast<float>(kSmallWholes)}) {
    values.push_back(std::nextafter(edge, -inf));
    values.push_back(std::nextafter(edge, inf));
  }
  for (const float v : values) {
    const std::string expected = NumberText(v);
    ASSERT_LE(expected.size(), kNumberTextMax) << v;
    char text[kNumberTextMax + 1];
    text[kNumberTextMax] = '#';
    char* end = PutNumberText(text, v);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(end - text)), expected) << v;
    EXPECT_EQ(text[kNumberTextMax], '#') << v;
    end = PutLargerNumberText(text, v);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(end - text)), expected) << v;
    EXPECT_EQ(text[kNumberTextMax], '#') << v;
    std::string appended = "x";
    AppendNumberText(appended, v);
    EXPECT_EQ(appended, "x" + expected) << v;
  }
}

}  // namespace
}  // namespace kav
