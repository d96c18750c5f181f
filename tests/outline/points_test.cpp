// Point lists behind a kind comment, traced as outlines.
#include "outline/points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "statements/input_support.h"

namespace kav {
namespace {

using test::HandleAll;
using test::OpenInput;
using test::StateFixture;

// The traced vertices of an input, as (x, y) metres from a reference point
// on the equator at longitude 0.
std::vector<std::pair<long, long>> Traced(const std::string& body, StateFixture& f) {
  OpenInput(f, "RefPoint( rel :a 1 N0 E0 )\n" + body);
  HandleAll(f);
  std::vector<std::pair<long, long>> xy;
  // The outline is kept in degrees. With the reference at latitude 0 and longitude 0, multiplying
  // by the metres per degree gives the written offsets back, and rounding to whole metres absorbs
  // the floating point error.
  for (std::size_t k = 0; k < f.s.source.OutlineLon.size(); ++k)
    xy.emplace_back(std::lround(f.s.source.OutlineLon[k] * f.s.grid.MetPerDegLon),
                    std::lround(f.s.source.OutlineLat[k] * f.s.grid.MetPerDegLat));
  return xy;
}

using Ring = std::vector<std::pair<long, long>>;
// The three listed points, the first one again to close the ring, and then the vertex (9, 9) of
// the RoadCont that follows the list.
const Ring kWritten = {{-300, -200}, {250, -260}, {380, 150}, {-300, -200}, {9, 9}};
// Inverting keeps the first point in front and reverses the others, so 380 150 comes before 250
// -260. The closing point and the RoadCont vertex stay last.
const Ring kInverted = {{-300, -200}, {380, 150}, {250, -260}, {-300, -200}, {9, 9}};

TEST(PointsToOutline, EveryLayoutGivesTheSameClosedRing) {
  struct Case {
    const char* name;
    const char* points;
  } cases[] = {
      {"first point on the next line, ) on the last point",
       "Points( 1\n  -300 0 -200\n   250 0 -260\n   380 0 150 )\n"},
      {"first point on the Points line, ) alone",
       "Points( 1  -300 0 -200\n   250 0 -260\n   380 0 150\n)\n"},
      {"comments on the continuation lines",
       "Points(17\n-300 0 -200 ; first\n 250 0 -260 ; a ) in a comment\n 380 0 150\n) ; end\n"},
      {"the whole list on the Points line", "Points( 1 -300 0 -200 250 0 -260 380 0 150 )\n"},
      {"the whole list on the joined line", "Points( 1\n  -300 0 -200   250 0 -260\t380 0 150 )\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StateFixture f;
    // The line after the list is a statement of its own.
    EXPECT_EQ(Traced(std::string("; poly water\n") + c.points + "RoadCont( 9 0 9 )\n", f),
              kWritten);
    // The list uses up the arming of its kind comment, so a later Points would need a comment of
    // its own.
    EXPECT_EQ(f.s.context.PointsArmed, 0);
    EXPECT_TRUE(f.con.diagnostics.empty());

    // A second fixture, because the first one already holds a traced outline.
    StateFixture g;
    EXPECT_EQ(Traced(std::string("; poly water invert\n") + c.points + "RoadCont( 9 0 9 )\n", g),
              kInverted);
    EXPECT_EQ(g.s.context.InvertFlag, 0);
  }
}

TEST(PointsToOutline, NeedsAKindCommentInFront) {
  const char* list = "Points( 1 -300 0 -200 250 0 -260 380 0 150 )\n";
  StateFixture none;
  EXPECT_TRUE(Traced(list, none).empty());
  // A coastline comment keeps the line but does not arm the list.
  StateFixture coast;
  EXPECT_TRUE(Traced(std::string("; coastline\n") + list, coast).empty());
  EXPECT_EQ(coast.s.context.KindPending, "; coastline");
  // One kind comment arms one list only.
  StateFixture second;
  // Four vertices are the three points and the closing one. The second list would add to them if
  // it were still armed.
  EXPECT_EQ(Traced(std::string("; lake\n") + list + list, second).size(), 4u);
}

// After a single blank the 1 is passed over, as in the layouts above. A second blank shifts every
// field by one, and the middle field of each group of three is no coordinate of the traced point.
TEST(PointsToOutline, WithTwoBlanksAfterTheBracketTheNumberIsACoordinate) {
  StateFixture f;
  Ring got = Traced("; poly water\nPoints(  1 -300 0 -200 250 0 -260 )\n", f);
  // The fields 1 -300 0 make the first point: x 1, y 0.
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0], std::make_pair(1L, 0L));
}

TEST(PointsToOutline, AnEmptyListIsIgnoredWithAWarning) {
  StateFixture f;
  EXPECT_TRUE(Traced("; poly water\nPoints( 1\n)\n", f).empty());
  EXPECT_EQ(f.s.context.PointsArmed, 0);
  ASSERT_EQ(f.con.diagnostics.size(), 1u);
  EXPECT_NE(f.con.diagnostics[0].find("in.sca:3:"), std::string::npos) << f.con.diagnostics[0];
}

// The input ends once before any point and once after two complete ones. Both must throw a
// RunError that names the Points line, not the last line read.
TEST(PointsToOutline, EndOfInputInsideTheListNamesThePointsLine) {
  for (const char* body :
       {"; poly water\nPoints( 1\n", "; poly water\nPoints( 1\n 1 0 1\n 2 0 2\n"}) {
    StateFixture f;
    try {
      Traced(body, f);
      ADD_FAILURE() << "no error for " << body;
    } catch (const RunError& e) {
      EXPECT_NE(std::string(e.what()).find("in.sca:3:"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kav
