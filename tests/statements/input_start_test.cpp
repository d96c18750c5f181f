// What the start of the input may hold that a careless save puts there: a
// UTF-8 byte-order mark is skipped; UTF-16 text and lines ended by CR alone
// are converted as they are, with a warning, since no statement is found.
#include <gtest/gtest.h>

#include <string>

#include "driver/statement_loop.h"
#include "test_support.h"

namespace kav {
namespace {

using test::RunConversion;
using test::ScratchDir;

// The first line is 13 bytes long with its LF; the NUL case further down relies on that when it
// replaces this line through substr(13).
const std::string kPond =
    "; poly water\nRefPoint( rel :a 1 N47.5 E8.5 )\nRRStart( 6 32 -400 0 -300 )\n"
    "RoadCont( 350 0 -380 )\nRoadCont( 420 0 200 )\nRoadCont( -400 0 -300 )\n";

// Widens each byte to one UTF-16 unit by putting a zero byte before or after it, which holds for
// ASCII text only: "R" becomes 00 52 big-endian and 52 00 little-endian.
std::string Utf16(const std::string& text, bool big_endian, bool mark) {
  std::string out = mark ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : text) {
    if (big_endian) out += '\0';
    out += c;
    if (!big_endian) out += '\0';
  }
  return out;
}

// Builds a new string instead of editing in place, so a replacement that contains the searched
// character, such as CR LF for LF, is not replaced again.
std::string Replaced(std::string text, char from, const std::string& to) {
  std::string out;
  for (char c : text) out += c == from ? to : std::string(1, c);
  return out;
}

// The run without the mark gives the reference. Its output is copied out before the inner scope
// ends, because the scratch folder goes with it.
TEST(InputStart, AByteOrderMarkIsSkippedAndTheFirstOutlineKept) {
  std::string plain_output;
  {
    ScratchDir dir;
    auto r = RunConversion(dir, kPond);
    ASSERT_EQ(r.status, 0);
    plain_output = dir.Read("OUTPUT.ASM");
  }
  for (int threads : {0, 2}) {
    SCOPED_TRACE("finishing threads: " + std::to_string(threads));
    ScratchDir dir;
    auto r = RunConversion(dir, "\xEF\xBB\xBF" + kPond, threads);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.diagnostics.empty()) << testing::PrintToString(r.diagnostics);
    EXPECT_NE(r.console.find(" 1  block found"), std::string::npos) << r.console;
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not both whole
    // files.
    EXPECT_TRUE(dir.Read("OUTPUT.ASM") == plain_output)
        << "the output differs from that of the same input without the mark";
  }
}

// A warning leaves the exit status at 0. The inputs with NUL bytes are built with an explicit
// length, since a plain literal would end at its first NUL.
TEST(InputStart, UnreadableTextIsConvertedWithAWarning) {
  const std::string kUtf16Warning = "kavelor: warning: in.sca:1: the input looks like UTF-16";
  const std::string kNoLfWarning = "kavelor: warning: in.sca:1: the input has no LF line end";
  struct Case {
    const char* name;
    std::string input;
    std::string warning;  // the start of the one diagnostic; "" for none
  } cases[] = {
      {"UTF-16 little-endian with its mark", Utf16(kPond, false, true), kUtf16Warning},
      {"UTF-16 big-endian with its mark", Utf16(kPond, true, true), kUtf16Warning},
      {"UTF-16 little-endian without a mark", Utf16(kPond, false, false), kUtf16Warning},
      {"UTF-16 big-endian without a mark", Utf16(kPond, true, false), kUtf16Warning},
      {"UTF-16 after a UTF-8 mark", "\xEF\xBB\xBF" + Utf16(kPond, false, false), kUtf16Warning},
      {"lines ended by CR alone", Replaced(kPond, '\n', "\r"), kNoLfWarning},
      {"lines ended by CR alone after a UTF-8 mark", "\xEF\xBB\xBF" + Replaced(kPond, '\n', "\r"),
       kNoLfWarning},
      // Sound inputs, and inputs that only resemble those above.
      {"LF line ends", kPond, ""},
      {"CR LF line ends", Replaced(kPond, '\n', "\r\n"), ""},
      {"one line without a line end", "; poly water", ""},
      {"an empty input", "", ""},
      {"a UTF-8 mark alone", "\xEF\xBB\xBF", ""},
      {"a NUL in some lines",
       std::string("; poly\0water\n", 13) + kPond.substr(13) + std::string(4, '\0') + "\n", ""},
      {"only NUL bytes", std::string(64, '\0'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    auto r = RunConversion(dir, c.input);
    EXPECT_EQ(r.status, 0);
    if (c.warning.empty()) {
      EXPECT_TRUE(r.diagnostics.empty()) << testing::PrintToString(r.diagnostics);
    } else {
      // Must be an ASSERT: the next line reads element 0, which does not exist when no diagnostic
      // came.
      ASSERT_EQ(r.diagnostics.size(), 1u) << testing::PrintToString(r.diagnostics);
      EXPECT_EQ(r.diagnostics[0].rfind(c.warning, 0), 0u) << r.diagnostics[0];
    }
  }
}

// The zero bytes have to alternate with non-zero ones: "Re" followed by two zeros fails, and so do
// eight zeros. Three bytes without a mark are too few, while six are enough. An odd length does
// not matter by itself, as the 17-byte head shows.
TEST(InputStart, Utf16IsToldByItsFirstBytes) {
  struct Case {
    std::string head;
    bool utf16;
  } cases[] = {
      {"\xFF\xFE", true},
      {"\xFE\xFF", true},
      {std::string("R\0e\0f\0", 6), true},
      {std::string("\0R\0e\0f", 6), true},
      {std::string("R\0e\0f\0P\0o\0i\0n\0t\0x", 17), true},
      {std::string("R\0e", 3), false},
      {std::string("Re\0\0", 4), false},
      {std::string(8, '\0'), false},
      {"RefPoint", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LooksLikeUtf16(c.head), c.utf16) << testing::PrintToString(c.head);
}

}  // namespace
}  // namespace kav
