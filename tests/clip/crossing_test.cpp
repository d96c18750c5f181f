// A vertex outside while outside: the move into the remainder list, chords
// through the area with their chord point and return, the console lines, and
// the turn that the excursion adds up about the area centre.
#include <gtest/gtest.h>

#include <string>

#include "clip/clip.h"
#include "clip/clip_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

struct CrossingCase {
  const char* name;
  Pt exit;
  double turn;  // the excursion's turn so far
  Pts poly;     // before the first new vertex
  Pts rest;     // ends with A, the previous outside point
  Pts vertices; // outside vertices that arrive one after the other
  Pts poly_after;
  Pts rest_after;
  int outside_after;
  double turn_after;
  int corner_set_after;
  Pt corner_after;
  std::string console;
  friend void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }
};

class CrossingTest : public ::testing::TestWithParam<CrossingCase> {};

// The corner fields start with values that no step here would record, so
// that a case shows whether they were touched.
constexpr Pt kUntouched{77, 77};

TEST_P(CrossingTest, MovesVertexAndHandlesSegment) {
  const CrossingCase& c = GetParam();
  StateFixture f;
  State& s = f.s;
  s.Outside = 1;
  s.XCelOut = c.exit.x;
  s.YCelOut = c.exit.y;
  s.TurnSum = c.turn;
  s.CornerSet = 0;
  s.XCelIn2 = kUntouched.x;
  s.YCelIn2 = kUntouched.y;
  SetPolygonList(s, c.poly);
  SetRemainderList(s, c.rest);
  s.iStu3alt = s.iStu3;

  for (const Pt& v : c.vertices) {
    ++s.iStu2;
    s.PolyX[s.iStu2] = s.XCellP = v.x;
    s.PolyY[s.iStu2] = s.YCellP = v.y;
    NewACont(s);
  }

  EXPECT_EQ(PolygonList(s), c.poly_after);
  EXPECT_EQ(RemainderList(s), c.rest_after);
  EXPECT_EQ(s.iStu3alt, s.iStu3);
  EXPECT_EQ(s.Outside, c.outside_after);
  EXPECT_NEAR(s.TurnSum, c.turn_after, 1e-12);
  EXPECT_EQ(s.CornerSet, c.corner_set_after);
  EXPECT_EQ((Pt{s.XCelIn2, s.YCelIn2}), c.corner_after);
  EXPECT_EQ(f.con.out, c.console);
}

// The console line of a vertical chord: two items in print zones of 14.
const std::string kChord100 = " 100 " + std::string(9, ' ') + " 127 \n";

// Turns about the area centre (127.5, 127.5) worked out by hand: atan2 of
// each point's offset from the centre, differences brought into (-pi, pi].
INSTANTIATE_TEST_SUITE_P(
    Segments, CrossingTest,
    ::testing::Values(
        // A vertical chord: C = (x, 127), measured as a return from A; B
        // stays in neither list. The last step, from A to the entry point
        // (100, 0), turns west about the centre: the corner is sought
        // westward from the exit and then cleared, as exit and entry share
        // the north border.
        CrossingCase{"VerticalChord", {50, 0}, 0,
                     {{50, 50}, {50, 0}}, {{50, 0}, {100, -20}}, {{100, 300}},
                     {{50, 50}, {50, 0}, {100, 0}, {100, 127}}, {{50, 0}, {100, -20}, {100, 0}},
                     0, -0.02810761160904307, 0, {0, 0}, kChord100},
        // Entry (100, 255) from (100, 300): a turn to the west along the
        // south border, where that is clockwise.
        CrossingCase{"VerticalChordUpward", {50, 255}, 0,
                     {{50, 50}, {50, 255}}, {{50, 255}, {100, 300}}, {{100, -20}},
                     {{50, 50}, {50, 255}, {100, 255}, {100, 127}},
                     {{50, 255}, {100, 300}, {100, 255}}, 0, 0.054342049387056335, 0, {0, 255},
                     kChord100},
        // A vertical segment beside the area and one that stops short of it
        // are no chords: they only add their turn; the corner fields stay.
        CrossingCase{"VerticalNoChord", {255, 10}, 0.5,
                     {{50, 50}, {255, 10}}, {{255, 10}, {100, -20}}, {{100, -5}},
                     {{50, 50}, {255, 10}}, {{255, 10}, {100, -20}, {100, -5}},
                     1, 0.5 - 0.020317400930078833, 0, kUntouched, ""},
        CrossingCase{"VerticalOutsideArea", {255, 10}, 0,
                     {{50, 50}, {255, 10}}, {{255, 10}, {300, 10}}, {{300, 300}},
                     {{50, 50}, {255, 10}}, {{255, 10}, {300, 10}, {300, 300}},
                     1, 1.3833672143512228, 0, kUntouched, ""},
        // Meets all four border lines: slots (0, 0) and (255, 255), whose
        // midpoint is C = (128, 128). A and the entry (0, 0) lie on one ray
        // from the centre: no turn, so no corner is recorded.
        CrossingCase{"DiagonalMidpoint", {0, 100}, 0,
                     {{50, 100}, {0, 100}}, {{0, 100}, {-10, -10}}, {{265, 265}},
                     {{50, 100}, {0, 100}, {0, 0}, {128, 128}}, {{0, 100}, {-10, -10}, {0, 0}},
                     0, 0, 0, kUntouched, ""},
        // Two crossings with the same y are not averaged: C = (0, 100).
        CrossingCase{"HorizontalKeepsFirst", {0, 50}, 0,
                     {{50, 50}, {0, 50}}, {{0, 50}, {-10, 100}}, {{300, 100}},
                     {{50, 50}, {0, 50}, {0, 100}}, {{0, 50}, {-10, 100}, {0, 100}},
                     0, 0.01503646065886155, 0, {0, 0}, ""},
        // Touching only the corner (0, 255): both crossings are the corner,
        // slot 2 is emptied and C is the corner itself.
        CrossingCase{"TouchesCorner", {0, 200}, 0,
                     {{50, 200}, {0, 200}}, {{0, 200}, {-10, 245}}, {{10, 265}},
                     {{50, 200}, {0, 200}, {0, 255}}, {{0, 200}, {-10, 245}, {0, 255}},
                     0, -0.07827114052127815, 0, {0, 255}, ""},
        // Two crossings that differ in y: their midpoint, rounded half up on
        // each axis, from (255, 5) and (250, 0).
        CrossingCase{"MidpointRoundsHalfUp", {255, 20}, 0,
                     {{200, 20}, {255, 20}}, {{255, 20}, {300, 50}}, {{200, -50}},
                     {{200, 20}, {255, 20}, {255, 5}, {253, 3}},
                     {{255, 20}, {300, 50}, {255, 5}}, 0, -0.34314967597302576, 0, {255, 0}, ""},
        // Every outside step adds its turn: south along the east side...
        CrossingCase{"TurnAddsUp", {255, 100}, 0.1,
                     {{200, 100}, {255, 100}}, {{255, 100}, {300, 100}}, {{300, 200}, {300, 300}},
                     {{200, 100}, {255, 100}}, {{255, 100}, {300, 100}, {300, 200}, {300, 300}},
                     1, 0.1 + 0.9434881345191339, 0, kUntouched, ""},
        // ... and north, west and south round the area, counter-clockwise
        // on the map, a negative turn of some 220 degrees.
        CrossingCase{"TurnFollowsTheWayRound", {255, 100}, 0,
                     {{200, 100}, {255, 100}}, {{255, 100}, {300, 100}},
                     {{300, -20}, {-20, -20}, {-20, 300}},
                     {{200, 100}, {255, 100}},
                     {{255, 100}, {300, 100}, {300, -20}, {-20, -20}, {-20, 300}},
                     1, -3.8468674796970976, 0, kUntouched, ""},
        // The polygon list cannot be emptied: it keeps its first element,
        // "Error in Data" is printed and the step goes on. Here the segment
        // from element 0 of the remainder list is taken as a chord; its
        // return cannot be measured, so B stays the last remainder point.
        CrossingCase{"ErrorInData", {255, 100}, 0, {}, {}, {{300, 300}},
                     {{300, 300}, {128, 128}}, {{300, 300}}, 0, 0, 0, kUntouched,
                     "Error in Data\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kav::test
