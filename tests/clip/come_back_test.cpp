// Coming back into the record area: entry point, the border walks in both
// lists, the clearing of the recorded corner, and U kept unless it is the
// entry point.
#include <gtest/gtest.h>

#include "clip/clip.h"
#include "clip/clip_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

struct ComeBackCase {
  const char* name;
  Pt exit;          // E, the exit of the excursion
  int corner_set;   // recorded corner on entry
  Pt corner;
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
  s.CornerSet = c.corner_set;
  s.XCelIn2 = c.corner.x;
  s.YCelIn2 = c.corner.y;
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
// x = 255 at y = 180.
INSTANTIATE_TEST_SUITE_P(
    Walks, ComeBackTest,
    ::testing::Values(
        ComeBackCase{"AdjacentBorderNearCorner", {255, 100}, 1, {255, 255}, {136, 310}, {120, 200},
                     {{255, 255}, {128, 255}, {120, 200}}, {{128, 255}, {255, 255}}, 0},
        ComeBackCase{"AdjacentBorderFarCorner", {255, 100}, 1, {255, 0}, {136, 310}, {120, 200},
                     {{255, 0}, {0, 0}, {0, 255}, {128, 255}, {120, 200}},
                     {{128, 255}, {0, 255}, {0, 0}, {255, 0}}, 0},
        // The adjacent rows read the corner without looking at CornerSet.
        ComeBackCase{"AdjacentBorderCornerNotSet", {255, 100}, 0, {255, 255}, {136, 310}, {120, 200},
                     {{255, 255}, {128, 255}, {120, 200}}, {{128, 255}, {255, 255}}, 0},
        ComeBackCase{"OppositeBorder", {255, 100}, 1, {255, 255}, {-40, 0}, {120, 200},
                     {{255, 255}, {0, 255}, {0, 50}, {120, 200}}, {{0, 50}, {0, 255}, {255, 255}}, 0},
        ComeBackCase{"OppositeBorderNoCorner", {255, 100}, 0, {255, 255}, {-40, 0}, {120, 200},
                     {{0, 50}, {120, 200}}, {{0, 50}}, 0},
        ComeBackCase{"SameBorderClearsCorner", {255, 100}, 1, {255, 255}, {390, 160}, {120, 200},
                     {{255, 180}, {120, 200}}, {{255, 180}}, 0},
        // Moved to x = 255 first (y = 277.5), then clamped, although the
        // line meets y = 255 at x = 210.
        ComeBackCase{"XBorderFirstThenClamp", {255, 100}, 0, {0, 0}, {300, 300}, {200, 250},
                     {{255, 255}, {200, 250}}, {{255, 255}}, 0},
        // U on the border and equal to the entry point is not repeated.
        ComeBackCase{"UOnBorderNotRepeated", {255, 100}, 0, {0, 0}, {300, 150}, {255, 150},
                     {{255, 150}}, {{255, 150}}, 0},
        ComeBackCase{"VerticalClamped", {100, 0}, 0, {0, 0}, {150, -90}, {150, 40},
                     {{150, 0}, {150, 40}}, {{150, 0}}, 0},
        ComeBackCase{"ExitWestEntrySouth", {0, 100}, 1, {0, 255}, {40, 300}, {40, 200},
                     {{0, 255}, {40, 255}, {40, 200}}, {{40, 255}, {0, 255}}, 0},
        ComeBackCase{"ExitSouthEntryEast", {100, 255}, 0, {0, 0}, {300, 150}, {200, 150},
                     {{0, 255}, {0, 0}, {255, 0}, {255, 150}, {200, 150}},
                     {{255, 150}, {255, 0}, {0, 0}, {0, 255}}, 0},
        ComeBackCase{"ExitNorthEntryOpposite", {100, 0}, 1, {0, 0}, {50, 300}, {50, 200},
                     {{0, 0}, {0, 255}, {50, 255}, {50, 200}}, {{50, 255}, {0, 255}, {0, 0}}, 0},
        // An exit at an area corner belongs to two cases: both walks are
        // appended, the x border's first, and the first one clears the
        // corner before the second case is tested.
        ComeBackCase{"ExitAtCornerBothWalks", {255, 255}, 1, {255, 0}, {-120, 0}, {120, 200},
                     {{255, 0}, {0, 0}, {255, 255}, {255, 0}, {0, 0}, {0, 100}, {120, 200}},
                     {{0, 100}, {0, 0}, {255, 0}, {0, 0}, {255, 0}, {255, 255}}, 0},
        ComeBackCase{"OppositeBorderOtherCorner", {255, 100}, 1, {255, 0}, {-40, 0}, {120, 200},
                     {{255, 0}, {0, 0}, {0, 50}, {120, 200}}, {{0, 50}, {0, 0}, {255, 0}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComeBack, WithoutOutsidePointOnlyClearsOutside) {
  StateFixture f;
  State& s = f.s;
  s.Outside = 1;
  s.CornerSet = 1;
  SetPolygonList(s, {{10, 10}, {20, 20}});
  SetRemainderList(s, {{255, 5}, {300, 5}});
  s.iStu3alt = 0;
  OldACell(s);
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
