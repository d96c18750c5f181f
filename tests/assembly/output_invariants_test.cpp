// The checks every finished output must pass: sound outputs pass them, and
// each kind of damage to one is caught.
#include "output_invariants.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace kav {
namespace {

// KAVELOR_FIXTURES must be a macro that expands to a string literal, since it is joined to "/" at
// compile time.
std::string Fixture(const char* name) {
  return test::ReadFile(std::string(KAVELOR_FIXTURES "/") + name);
}

// The text with its first occurrence of from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // A pattern that no longer occurs in the fixture fails here and is printed. The text then comes
  // back undamaged, so the case that used it fails as well.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(OutputInvariants, SoundOutputsPass) {
  for (const char* name : {"one_area_poly.asm", "cell_border_lake.asm"})
    EXPECT_EQ(test::CheckOutputInvariants(Fixture(name)), std::vector<std::string>{}) << name;
}

// Each case makes a small edit to a sound fixture, so the damage named is what the checks have to
// notice. The patterns match the fixtures byte for byte, including runs of blanks and the \r\n
// line ends; a fixture saved with other spacing or bare LF ends breaks the replacements.
TEST(OutputInvariants, EveryKindOfDamageIsFound) {
  const std::string one = Fixture("one_area_poly.asm");
  const std::string two = Fixture("cell_border_lake.asm");
  // The cases that reorder datamarks or index entries edit the second cell's lines in this
  // fixture. A fixture with one cell ends the test here, before those edits are tried.
  ASSERT_NE(two.find("datamark_v2"), std::string::npos) << "the fixture has two cells";
  struct Case {
    const char* damage;
    std::string output;
  } cases[] = {
      {"a vertex beyond 255", Replaced(one, "LWMPoint  34,  199", "LWMPoint  256,  199")},
      {"a negative vertex", Replaced(one, "LWMPoint  63,  202", "LWMPoint -1,  202")},
      {"a count above its vertex lines", Replaced(one, "LWMPoly2  14,", "LWMPoly2  15,")},
      {"a count of 2", Replaced(Replaced(one, "LWMPoly2  14,", "LWMPoly2  2,"),
                                "      LWMPoint  63,  202\r\n", "")},
      {"a vertex line dropped", Replaced(one, "      LWMPoint  63,  202\r\n", "")},
      {"a vertex outside any record",
       Replaced(one, "    datamark_v1  label word\r\n",
                "      LWMPoint  1,  1\r\n    datamark_v1  label word\r\n")},
      {"an area beyond 31", Replaced(one, "1, 3, 1,  4,  28", "1, 3, 1,  4,  32")},
      {"a nan in a number", Replaced(one, "0, 0,  420, 0", "0, 0,  nan, 0")},
      {"an altitude in exponent form", Replaced(one, "0, 0,  420, 0", "0, 0,  4.2E+35, 0")},
      {"an inf in the header", Replaced(one, "BGLHeader  49,", "BGLHeader  inf,")},
      {"a datamark out of order",
       Replaced(two, "datamark_v2  label word", "datamark_v3  label word")},
      {"an index entry out of order",
       Replaced(two, "datamark_v1, datamark_v2", "datamark_v0, datamark_v2")},
      {"an index entry naming another cell",
       Replaced(two, "LWMIndexEntry Cellv_402_120,", "LWMIndexEntry Cellv_9_9,")},
      {"an index header count", Replaced(one, "LWMIndexHeader  1,", "LWMIndexHeader  2,")},
      {"no datamark_v0", Replaced(one, "    datamark_v0 label   word\r\n", "")},
      {"a truncated file", one.substr(0, one.size() / 2)},
      {"no trailer", one.substr(0, one.find("LWMEnd"))},
      {"a bare LF", Replaced(one, "include TDFMacros.inc\r\n", "include TDFMacros.inc\n")},
  };
  // A case passes when at least one problem is reported. The wording and the number of problems
  // are left open, because one edit can upset several checks at once.
  for (const Case& c : cases)
    EXPECT_FALSE(test::CheckOutputInvariants(c.output).empty()) << c.damage;
}

}  // namespace
}  // namespace kav
