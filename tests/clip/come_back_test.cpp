// Coming back into the record area: entry point, the corner the walk starts
// from by the excursion's turn, the border walks in both lists, the clearing
// of the recorded corner, and U kept unless it is the entry point.
#include <gtest/gtest.h>

#include "clip/clip.h"
#include "clip/clip_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

struct ComeBackCase {
  const char* name;
  Pt exit;          // E, the exit of the excursion
  double turn;      // the excursion's turn before its last step
  Pt o;             // the outside point the entry is measured from
  Pt u;             // the inside point just appended
  Pts poly_tail;    // what replaces U at the end of the polygon list
  Pts rest_gained;  // what the remainder list gains
  int corner_set_after;
  friend void PrintTo(const ComeBackCase& c, std::ostream* os) { *os << c.name; }
};

class ComeBackTest : public ::testing::TestWithParam<ComeBackCase> {};

TEST_P(ComeBackTest, ClosesExcursionInBothLists) {
  const ComeBackCase& c = GetParam();
  StateFixture f;
  State& s = f.s;
  s.Outside = 1;
  s.XCelOut = c.exit.x;
  s.YCelOut = c.exit.y;
  s.TurnSum = c.turn;
  SetPolygonList(s, {{200, 120}, c.exit, c.u});
  Pts rest{c.exit, {400, -30}, c.o};
  SetRemainderList(s, rest);
  s.iStu3alt = 3;

  OldACell(s);

  Pts want_poly{{200, 120}, c.exit};
  want_poly.insert(want_poly.end(), c.poly_tail.begin(), c.poly_tail.end());
  EXPECT_EQ(PolygonList(s), want_poly);
  rest.insert(rest.end(), c.rest_gained.begin(), c.rest_gained.end());
  EXPECT_EQ(RemainderList(s), rest);
  EXPECT_EQ(s.Outside, 0);
  EXPECT_EQ(s.iStu3alt, s.iStu3);
  EXPECT_EQ(s.CornerSet, c.corner_set_after);
  EXPECT_EQ(s.XCelOut, c.exit.x) << "the exit stays that of the excursion";
  EXPECT_EQ(s.YCelOut, c.exit.y);
}

// The line from O = (136, 310) to U = (120, 200) meets y = 255 at x = 128;
// the one from (-40, 0) meets x = 0 at y = 50; the one from (390, 160) meets
// x = 255 at y = 180. A positive turn went round the area clockwise on the
// map (east edge southward), a negative one counter-clockwise; the last
// step from O to the entry adds less than the turns given here.
INSTANTIATE_TEST_SUITE_P(
    Walks, ComeBackTest,
    ::testing::Values(
        ComeBackCase{"AdjacentBorderClockwise", {255, 100}, 1.2, {136, 310}, {120, 200},
                     {{255, 255}, {128, 255}, {120, 200}}, {{128, 255}, {255, 255}}, 0},
        ComeBackCase{"AdjacentBorderTheLongWayRound", {255, 100}, -4, {136, 310}, {120, 200},
                     {{255, 0}, {0, 0}, {0, 255}, {128, 255}, {120, 200}},
                     {{128, 255}, {0, 255}, {0, 0}, {255, 0}}, 0},
        ComeBackCase{"OppositeBorderClockwise", {255, 100}, 2.5, {-40, 0}, {120, 200},
                     {{255, 255}, {0, 255}, {0, 50}, {120, 200}}, {{0, 50}, {0, 255}, {255, 255}}, 0},
        ComeBackCase{"OppositeBorderCounterClockwise", {255, 100}, -2.5, {-40, 0}, {120, 200},
                     {{255, 0}, {0, 0}, {0, 50}, {120, 200}}, {{0, 50}, {0, 0}, {255, 0}}, 0},
        // O = (-10, -10) and the entry (0, 0) lie on one ray from the
        // centre: with no turn before, the excursion has no sense of turn,
        // no corner is recorded and the opposite-border row appends nothing.
        ComeBackCase{"OppositeBorderNoTurn", {255, 100}, 0, {-10, -10}, {120, 120},
                     {{0, 0}, {120, 120}}, {{0, 0}}, 0},
        ComeBackCase{"SameBorderClearsCorner", {255, 100}, 0.3, {390, 160}, {120, 200},
                     {{255, 180}, {120, 200}}, {{255, 180}}, 0},
        // Moved to x = 255 first (y = 277.5), then clamped, although the
        // line meets y = 255 at x = 210.
        ComeBackCase{"XBorderFirstThenClamp", {255, 100}, 0.8, {300, 300}, {200, 250},
                     {{255, 255}, {200, 250}}, {{255, 255}}, 0},
        // U on the border and equal to the entry point is not repeated.
        ComeBackCase{"UOnBorderNotRepeated", {255, 100}, 0.2, {300, 150}, {255, 150},
                     {{255, 150}}, {{255, 150}}, 0},
        ComeBackCase{"VerticalClamped", {100, 0}, 0.1, {150, -90}, {150, 40},
                     {{150, 0}, {150, 40}}, {{150, 0}}, 0},
        ComeBackCase{"ExitWestEntrySouth", {0, 100}, -1, {40, 300}, {40, 200},
                     {{0, 255}, {40, 255}, {40, 200}}, {{40, 255}, {0, 255}}, 0},
        ComeBackCase{"ExitSouthEntryEast", {100, 255}, 4, {300, 150}, {200, 150},
                     {{0, 255}, {0, 0}, {255, 0}, {255, 150}, {200, 150}},
                     {{255, 150}, {255, 0}, {0, 0}, {0, 255}}, 0},
        ComeBackCase{"ExitNorthEntryOpposite", {100, 0}, -3, {50, 300}, {50, 200},
                     {{0, 0}, {0, 255}, {50, 255}, {50, 200}}, {{50, 255}, {0, 255}, {0, 0}}, 0},
        // An exit at an area corner belongs to two cases: both walks are
        // appended, the x border's first, and the first one clears the
        // corner before the second case is tested. Northward from the exit
        // (255, 255) the first corner is (255, 0).
        ComeBackCase{"ExitAtCornerBothWalks", {255, 255}, -2.5, {-120, 0}, {120, 200},
                     {{255, 0}, {0, 0}, {255, 255}, {255, 0}, {0, 0}, {0, 100}, {120, 200}},
                     {{0, 100}, {0, 0}, {255, 0}, {0, 0}, {255, 0}, {255, 255}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComeBack, WithoutOutsidePointOnlyClearsOutside) {
  StateFixture f;
  State& s = f.s;
  s.Outside = 1;
  s.CornerSet = 1;
  s.TurnSum = 0.7;
  SetPolygonList(s, {{10, 10}, {20, 20}});
  SetRemainderList(s, {{255, 5}, {300, 5}});
  s.iStu3alt = 0;
  OldACell(s);
  EXPECT_EQ(s.TurnSum, 0.7);
  EXPECT_EQ(s.Outside, 0);
  EXPECT_EQ(PolygonList(s), (Pts{{10, 10}, {20, 20}}));
  EXPECT_EQ(RemainderList(s), (Pts{{255, 5}, {300, 5}}));
  EXPECT_EQ(s.iStu3alt, 0);
  EXPECT_EQ(s.CornerSet, 1);
}

TEST(ComeBack, SinglePolygonPointOnlyClearsOutside) {
  StateFixture f;
  State& s = f.s;
  s.Outside = 1;
  SetPolygonList(s, {{20, 20}});
  SetRemainderList(s, {{255, 5}, {300, 5}});
  s.iStu3alt = 2;
  OldACell(s);
  EXPECT_EQ(s.Outside, 0);
  EXPECT_EQ(PolygonList(s), (Pts{{20, 20}}));
  EXPECT_EQ(s.iStu3, 2);
}

}  // namespace
}  // namespace kav::test
