// Leaving the record area: exit point, border order, rounding, and the start
// of the excursion's loop in the remainder list.
#include <gtest/gtest.h>

#include "clip/clip.h"
#include "clip/clip_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

struct LeaveCase {
  const char* name;
  Pts polygon;      // ends with the last inside point L and the new vertex V
  int rest_before;  // points already in the remainder list
  Pt exit;          // E, expected in place of V
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class LeaveTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveTest, ReplacesVertexByExitAndStartsLoop) {
  const LeaveCase& c = GetParam();
  StateFixture f;
  State& s = f.s;
  SetPolygonList(s, c.polygon);
  Pts rest;
  for (int k = 0; k < c.rest_before; ++k) rest.push_back({float(k), -1});
  SetRemainderList(s, rest);
  const Pt v = c.polygon.back();
  s.XCellP = v.x;
  s.YCellP = v.y;

  NewACell(s);

  Pts poly = c.polygon;
  poly.back() = c.exit;
  EXPECT_EQ(PolygonList(s), poly);
  rest.push_back(c.exit);
  rest.push_back(v);
  EXPECT_EQ(RemainderList(s), rest);
  EXPECT_EQ(s.iStu3alt, c.rest_before + 2);
  EXPECT_EQ(s.Outside, 1);
  EXPECT_EQ(s.XCelOut, c.exit.x);
  EXPECT_EQ(s.YCelOut, c.exit.y);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, LeaveTest,
    ::testing::Values(
        // y = 127.5 rounds half up.
        LeaveCase{"HalfRoundsUp", {{200, 100}, {300, 150}}, 0, {255, 128}},
        // The x border wins; y = 332.5 is clamped, though the segment leaves
        // through y = 255 at x = 203.3.
        LeaveCase{"XBorderWins", {{200, 250}, {300, 400}}, 0, {255, 255}},
        LeaveCase{"Vertical", {{100, 200}, {100, 300}}, 0, {100, 255}},
        LeaveCase{"VerticalNorth", {{100, 20}, {100, -300}}, 0, {100, 0}},
        // x = 58.33.
        LeaveCase{"NorthBorder", {{100, 100}, {50, -20}}, 0, {58, 0}},
        LeaveCase{"WestBeforeNorth", {{10, 10}, {-5, -5}}, 0, {0, 0}},
        LeaveCase{"WestBorder", {{20, 30}, {-20, 50}}, 0, {0, 40}},
        // Only the last two polygon points count.
        LeaveCase{"AfterLongerList", {{5, 5}, {100, 5}, {100, 200}, {150, 300}}, 3, {128, 255}},
        // The remainder list has no fixed room: a loop is started also
        // when it already holds 498 points.
        LeaveCase{"FullerThanOldLimit", {{200, 100}, {300, 150}}, 498, {255, 128}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Leave, SinglePointDoesNothing) {
  StateFixture f;
  State& s = f.s;
  SetPolygonList(s, {{300, 150}});
  SetRemainderList(s, {{1, 2}, {3, 4}, {5, 6}});
  s.iStu3alt = 2;
  s.XCellP = 300;
  s.YCellP = 150;
  NewACell(s);
  EXPECT_EQ(PolygonList(s), (Pts{{300, 150}}));
  EXPECT_EQ(RemainderList(s), (Pts{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(s.iStu3alt, 2);
  EXPECT_EQ(s.Outside, 0);
}

TEST(Leave, KeepsRecordedCorner) {
  StateFixture f;
  State& s = f.s;
  s.CornerSet = 1;
  s.XCelIn2 = 0;
  s.YCelIn2 = 255;
  SetPolygonList(s, {{200, 100}, {300, 150}});
  s.XCellP = 300;
  s.YCellP = 150;
  NewACell(s);
  EXPECT_EQ(s.CornerSet, 1);
  EXPECT_EQ(s.XCelIn2, 0);
  EXPECT_EQ(s.YCelIn2, 255);
}

}  // namespace
}  // namespace kav::test
