// A run that converts no point list says why: the first Points statement
// without a kind comment, and a kind comment that is indented.
#include "driver/point_list_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace kav {
namespace {

const char kList[] = "Points( 1\n  -300 0 -200\n   250 0 -260\n   380 0  150\n)\n";
const char kRefPoint[] = "RefPoint( rel :lake 1.0 N47:30:00 E8:30:00 e= 420 )\n";

std::string NoRecordWarning(int line) {
  return "kavelor: warning: in.sca:" + std::to_string(line) +
         ": no polygon record written: a point list is converted only behind a kind comment, "
         "and this one, the first, has none; a kind comment is a comment line that names poly, "
         "water, lake or island, such as \"; poly water\", with its \";\" in the first column";
}

std::string IndentedWarning(int line) {
  return "kavelor: warning: in.sca:" + std::to_string(line) +
         ": this comment names a kind but is indented: a kind comment counts only in the first "
         "column";
}

TEST(UnconvertedPointLists, ARunWithoutRecordsSaysWhy) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> warnings;
    bool records;  // the output has polygon records
  };
  const std::string list = kList;
  const Case cases[] = {
      {"no kind comment", "; my scenery\n" + std::string(kRefPoint) + list, {NoRecordWarning(3)}, false},
      {"kind comment indented by a TAB", "\t; poly water\n" + std::string(kRefPoint) + list,
       {NoRecordWarning(3), IndentedWarning(1)}, false},
      {"kind comment indented by blanks", std::string(kRefPoint) + "  ; lake\n" + list,
       {NoRecordWarning(3), IndentedWarning(2)}, false},
      {"the first of two lists is named", std::string(kRefPoint) + "; road\n" + list +
       "  points (2\n 0 0 0\n 10 0 0\n 0 0 10\n)\n", {NoRecordWarning(3)}, false},
      {"a list spelt in lower case, indented", std::string(kRefPoint) + "\tpoints( 1 0 0 0 10 0 0 0 0 10 )\n",
       {NoRecordWarning(2)}, false},
      // A comment that names no kind is no kind comment, indented or not.
      {"indented comment without a kind", "  ; my scenery\n" + std::string(kRefPoint) + list,
       {NoRecordWarning(3)}, false},
      // Runs that write records warn as before: lists without a kind comment
      // are the many point lists of a scenery that are no masks.
      {"kind comment in the first column", "; poly water\n" + std::string(kRefPoint) + list, {},
       true},
      {"one list converted, one not",
       "; poly water\n" + std::string(kRefPoint) + list + "\t; poly water\n" + list, {}, true},
      // Nothing to convert and no point list: nothing to say.
      {"no point list", std::string(kRefPoint) + "\t; poly water\n", {}, false},
      {"RoadLineTo is no point list", std::string(kRefPoint) + "RoadLineTo( 0 0 0 10 0 10 )\n",
       {"kavelor: warning: in.sca:2: RoadLineTo before any outline start is ignored"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    const test::RunResult r = test::RunConversion(dir, c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.diagnostics, c.warnings);
    EXPECT_EQ(dir.Read("OUTPUT.ASM").find("LWMPoly2") != std::string::npos, c.records);
  }
}

}  // namespace
}  // namespace kav
