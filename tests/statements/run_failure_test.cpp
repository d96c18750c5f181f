// Whole runs that end inside a statement handler.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "driver/startup.h"
#include "statements/input_lines.h"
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

// The default handlers, noting how many bytes TEMP.TMP holds when the
// statement of input line `line` is handled (in a run without finishing
// threads, where every record is written as it comes).
Handlers NotingTempBytesAt(long line, std::shared_ptr<std::uint64_t> bytes) {
  Handlers h = DefaultHandlers();
  for (auto* handler : {&h.coast_comment, &h.kind_comment, &h.ref_point, &h.rr_start, &h.points,
                        &h.rewrite_start, &h.cont, &h.road_line_to}) {
    *handler = [inner = *handler, line, bytes](State& s) {
      if (InputLine(s.io.files) == line && *bytes == UINT64_MAX)
        *bytes = s.io.files.Written(kRecordsFile);
      inner(s);
    };
  }
  return h;
}

const char* const kBigTriangle = test::kWideTriangle;
// A pond of one record in one area.
const char kPond[] =
    "; poly water\nRefPoint( rel :a 1 N47.5 E8.5 )\n"
    "RRStart( 6 32 -400 0 -300 )\nRoadCont( 350 0 -380 )\nRoadCont( 420 0 200 )\n"
    "RoadCont( -400 0 -300 )\n";

TEST(RunFailure, TempFileKeepsEveryLineWrittenBeforeTheFailingStatement) {
  struct Case {
    const char* name;
    std::string before;   // the input up to the failing statement
    std::string failing;  // the statement that is never closed, to the end of the input
    std::string closed;   // the same statement closed, for the run that succeeds
  } cases[] = {
      {"big triangle, RefPoint, RRStart( at the end", std::string(kBigTriangle) +
       "RefPoint( rel :b 1 N47.5 E8.5 )\n", "RRStart(\n", "RRStart( )\n"},
      {"pond, RefPoint, RRStart( 3 12 0 0 0 never closed",
       std::string(kPond) + "RefPoint( rel :b 1 N47.5 E8.5 )\n", "RRStart( 3 12 0 0 0\n",
       "RRStart( 3 12 0 0 0 )\n"},
      {"pond, RRStart( never closed in the lines after it",
       std::string(kPond) + "RefPoint( rel :b 1 N47.5 E8.5 )\n",
       "RRStart( 3 12 0 0 0\n1\n2\n3\n4\n5\n", "RRStart( 3 12 0 0 0 )\n1\n2\n3\n4\n5\n"},
      {"big triangle, RefPoint, input ending in a Points list",
       std::string(kBigTriangle) + "RefPoint( rel :b 1 N47.5 E8.5 )\n",
       "Points( 1\n 1 0 1\n 2 0 2\n", "Points( 1\n 1 0 1\n 2 0 2\n 1 0 2\n)\n"},
      {"big triangle finished by the failing RefPoint's block start",
       std::string(kBigTriangle), "RefPoint( rel :b 1 N47.5 E8.5\n",
       "RefPoint( rel :b 1 N47.5 E8.5 )\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    long failing_line = 1;
    for (char ch : c.before) failing_line += ch == '\n';

    // The run that succeeds, in turn: TEMP.TMP up to the failing statement.
    ScratchDir good_dir;
    good_dir.Write("in.sca", c.before + c.closed);
    auto noted = std::make_shared<std::uint64_t>(UINT64_MAX);
    test::ScriptConsole good_con({"y", "in.sca", ""});
    {
      DiskFileTable files(good_dir.path());
      ASSERT_EQ(RunTool(good_con, files, NotingTempBytesAt(failing_line, noted)), 0)
          << testing::PrintToString(good_con.diagnostics);
    }
    ASSERT_NE(*noted, UINT64_MAX);
    const std::string good_temp = good_dir.Read("TEMP.TMP");
    ASSERT_LE(*noted, good_temp.size());
    const std::string expected = good_temp.substr(0, static_cast<std::size_t>(*noted));
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(expected.substr(expected.size() - 2), "\r\n");

    std::string in_turn;
    for (int threads : {0, 2, 4}) {
      SCOPED_TRACE("finishing threads: " + std::to_string(threads));
      ScratchDir dir;
      auto r = RunConversion(dir, c.before + c.failing, threads);
      EXPECT_NE(r.status, 0);
      EXPECT_TRUE(HasError(r, "in.sca:" + std::to_string(failing_line) + ":"))
          << testing::PrintToString(r.diagnostics);
      // Everything before the failing statement, then whole lines that the
      // statement itself wrote while it was read, as the finished run has them.
      const std::string temp = dir.Read("TEMP.TMP");
      ASSERT_GE(temp.size(), expected.size());
      EXPECT_TRUE(temp.compare(0, expected.size(), expected) == 0)
          << "TEMP.TMP lacks lines written before the failing statement";
      EXPECT_LE(temp.size(), good_temp.size());
      EXPECT_TRUE(good_temp.compare(0, temp.size(), temp) == 0)
          << "TEMP.TMP is no prefix of the finished run's TEMP.TMP";
      EXPECT_EQ(temp.substr(temp.size() - 2), "\r\n");
      if (threads == 0)
        in_turn = temp;
      else
        EXPECT_TRUE(temp == in_turn) << "finishing threads write TEMP.TMP otherwise";
    }
  }
}

}  // namespace
}  // namespace kav
