// Whole runs that end inside a statement handler.
#include <gtest/gtest.h>

#include "test_support.h"

namespace kav {
namespace {

using test::RunConversion;
using test::ScratchDir;

bool HasError(const test::RunResult& r, const std::string& where) {
  for (const std::string& d : r.diagnostics)
    if (d.rfind("kavelor: error: " + where, 0) == 0) return true;
  return false;
}

TEST(RunFailure, AnIncompleteStatementEndsTheRunAfterItsMessage) {
  ScratchDir dir;
  auto r = RunConversion(dir, "; poly water\nRefPoint( rel :a 1 N1 E1\n1\n2\n3\n4\n5\n");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.console.find("Error in SCASM-Code! no \")\" found in line\n"
                           " Check your code and unwrap the lines!!\n? "),
            std::string::npos)
      << r.console;
  EXPECT_TRUE(HasError(r, "in.sca:2:")) << testing::PrintToString(r.diagnostics);
  // The files made so far stay on disk.
  EXPECT_TRUE(dir.Exists("TEMP.TMP"));
}

TEST(RunFailure, TheInputEndingInsideAStatementNamesItsFirstLine) {
  struct Case {
    const char* input;
    const char* where;
  } cases[] = {
      {"RefPoint( rel :a 1 N1 E1 )\nRRStart( 6 32 0 0\n", "in.sca:2:"},
      {"RefPoint( rel :a 1 N1 E1 )\nRRStart( 6 32 0 0 0 )\nRoadLineTo( 1 0 1\n 2 0 2\n",
       "in.sca:3:"},
      {"; lake\nRefPoint( rel :a 1 N1 E1 )\nPoints( 1\n 1 0 1\n 2 0 2\n", "in.sca:3:"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    auto r = RunConversion(dir, c.input);
    EXPECT_NE(r.status, 0) << c.input;
    EXPECT_TRUE(HasError(r, c.where)) << c.input << testing::PrintToString(r.diagnostics);
    EXPECT_EQ(r.console.find("Error in SCASM-Code!"), std::string::npos) << c.input;
  }
}

}  // namespace
}  // namespace kav
