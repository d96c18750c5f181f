// A point list of many lines is traced while its RoadLineTo is collected,
// up to the first vertex that would show anywhere but in the trace. With
// finishers (where that happens) a run gives the console and the files of
// a run without them (where every vertex waits for the whole statement),
// whatever stands in the list where the early trace has to stop.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace kav {
namespace {

constexpr int kVertices = 900;
constexpr int kOddOne = 450;

// A lake of kVertices points round a circle of 20 km, the point kOddOne
// written as odd, and the list closed by close.
std::string Lake(const std::string& odd, const std::string& close = ")\n") {
  std::ostringstream text;
  text << "; poly water\nRefPoint( rel :a 1 N47.5 E8.5 )\nPoints( 1\n";
  for (int k = 0; k < kVertices; ++k) {
    if (k == kOddOne) {
      text << odd;
      continue;
    }
    const double angle = 2 * 3.141592653589793 * k / kVertices;
    const double radius = k % 2 == 0 ? 20000 : 18500;
    text << "  " << std::lround(radius * std::cos(angle)) << " 0 "
         << std::lround(radius * std::sin(angle)) / 10.0 << "\n";
  }
  text << close;
  return text.str();
}

using Converted = test::ConvertedRun;

Converted Convert(const std::string& input, int finishers) {
  return test::ConvertInScratch(input, finishers);
}

// An outline started, written out by a RefPoint, and continued by a
// RoadLineTo of many lines, closed by close: its first vertex resumes the
// outline, which enters the vertex's cell.
std::string ResumedLake(const std::string& close) {
  std::ostringstream text;
  text << "; poly water\nRefPoint( rel :a 1 N47.5 E8.5 )\nRRStart( 6 32 20000 0 0 )\n"
       << "RefPoint( rel :a 1 N47.5 E8.5 )\nRoadLineTo( 19990 0 100\n";
  for (int k = 1; k < kVertices; ++k) {
    const double angle = 2 * 3.141592653589793 * k / kVertices;
    text << "  " << std::lround(20000 * std::cos(angle)) << " 0 "
         << std::lround(20000 * std::sin(angle)) << "\n";
  }
  text << close;
  return text.str();
}

TEST(EarlyTrace, StopsWhereAVertexWouldShowAndGivesTheRunWithoutIt) {
  struct Case {
    std::string name;
    std::string input;
  };
  std::vector<Case> cases = {
      {"short decimals throughout", Lake("  3000 0 1500.5\n")},
      {"a field that is no short decimal", Lake("  1.5e4 0 300\n")},
      {"a vertex beyond the globe", Lake("  99999999999 0 0\n")},
      {"a field run on across the line end", Lake("  3000 0 15\n00 0 77\n")},
      {"a line of its own for each field", Lake("  3000\n0\n1500\n")},
      {"TABs, a comment and a CR LF", Lake("  3000\t0\t\t1500 ; odd one\r\n")},
      {"a comment line and an empty line", Lake("; between\n\n  3000 0 1500\n")},
      {"a bracket in the middle", Lake("  3000 0 1500 )\n")},
      {"the end of the input before the bracket", Lake("  3000 0 1500\n", "")},
  };
  for (const char* close : {")\n", ""})
    cases.push_back(
        {std::string("a resumed outline, closed by \"") + close + "\"", ResumedLake(close)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& input = c.input;
    const Converted early = Convert(input, 2);
    const Converted in_turn = Convert(input, 0);
    EXPECT_EQ(early.run.status, in_turn.run.status);
    EXPECT_EQ(early.run.diagnostics, in_turn.run.diagnostics);
    ASSERT_EQ(early.files.size(), in_turn.files.size());
    for (const auto& [name, bytes] : in_turn.files) {
      const auto found = early.files.find(name);
      ASSERT_NE(found, early.files.end()) << name;
      EXPECT_TRUE(found->second == bytes) << name << " differs";
    }
  }
}

}  // namespace
}  // namespace kav
