// A vertex outside while outside: the move into the remainder list, chords
// through the area with their chord point and return, the console lines, and
// the recording of the corner the excursion passes.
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
  int corner_set;
  Pt corner;
  Pts poly;     // before the first new vertex
  Pts rest;     // ends with A, the previous outside point
  Pts vertices; // outside vertices that arrive one after the other
  Pts poly_after;
  Pts rest_after;
  int outside_after;
  int corner_set_after;
  Pt corner_after;
  std::string console;
  friend void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }
};

class CrossingTest : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(CrossingTest, MovesVertexAndHandlesSegment) {
  const CrossingCase& c = GetParam();
  StateFixture f;
  State& s = f.s;
  s.Outside = 1;
  s.XCelOut = c.exit.x;
  s.YCelOut = c.exit.y;
  s.CornerSet = c.corner_set;
  s.XCelIn2 = c.corner.x;
  s.YCelIn2 = c.corner.y;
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
  EXPECT_EQ(s.CornerSet, c.corner_set_after);
  EXPECT_EQ((Pt{s.XCelIn2, s.YCelIn2}), c.corner_after);
  EXPECT_EQ(f.con.out, c.console);
}

// The console line of a vertical chord: two items in print zones of 14.
const std::string kChord100 = " 100 " + std::string(9, ' ') + " 127 \n";

INSTANTIATE_TEST_SUITE_P(
    Segments, CrossingTest,
    ::testing::Values(
        // A vertical chord: C = (x, 127), measured as a return from A; B
        // stays in neither list.
        CrossingCase{"VerticalChord", {50, 0}, 0, {0, 0},
                     {{50, 50}, {50, 0}}, {{50, 0}, {100, -20}}, {{100, 300}},
                     {{50, 50}, {50, 0}, {100, 0}, {100, 127}}, {{50, 0}, {100, -20}, {100, 0}},
                     0, 0, {0, 0}, kChord100},
        CrossingCase{"VerticalChordUpward", {50, 255}, 0, {0, 0},
                     {{50, 50}, {50, 255}}, {{50, 255}, {100, 300}}, {{100, -20}},
                     {{50, 50}, {50, 255}, {100, 255}, {100, 127}},
                     {{50, 255}, {100, 300}, {100, 255}}, 0, 0, {0, 0}, kChord100},
        // A vertical segment outside the area and one that does not cross
        // it are no chords: the corner is recorded instead.
        CrossingCase{"VerticalNoChord", {255, 10}, 0, {0, 0},
                     {{50, 50}, {255, 10}}, {{255, 10}, {100, -20}}, {{100, -5}},
                     {{50, 50}, {255, 10}}, {{255, 10}, {100, -20}, {100, -5}},
                     1, 1, {255, 0}, ""},
        CrossingCase{"VerticalOutsideArea", {255, 10}, 0, {0, 0},
                     {{50, 50}, {255, 10}}, {{255, 10}, {300, 10}}, {{300, 300}},
                     {{50, 50}, {255, 10}}, {{255, 10}, {300, 10}, {300, 300}},
                     1, 1, {255, 255}, ""},
        // Meets all four border lines: slots (0, 0) and (255, 255), whose
        // midpoint is C = (128, 128).
        CrossingCase{"DiagonalMidpoint", {0, 100}, 0, {0, 0},
                     {{50, 100}, {0, 100}}, {{0, 100}, {-10, -10}}, {{265, 265}},
                     {{50, 100}, {0, 100}, {0, 0}, {128, 128}}, {{0, 100}, {-10, -10}, {0, 0}},
                     0, 0, {0, 0}, ""},
        // Two crossings with the same y are not averaged: C = (0, 100).
        CrossingCase{"HorizontalKeepsFirst", {0, 50}, 0, {0, 0},
                     {{50, 50}, {0, 50}}, {{0, 50}, {-10, 100}}, {{300, 100}},
                     {{50, 50}, {0, 50}, {0, 100}}, {{0, 50}, {-10, 100}, {0, 100}},
                     0, 0, {0, 0}, ""},
        // Touching only the corner (0, 255): both crossings are the corner,
        // slot 2 is emptied and C is the corner itself.
        CrossingCase{"TouchesCorner", {0, 200}, 0, {0, 0},
                     {{50, 200}, {0, 200}}, {{0, 200}, {-10, 245}}, {{10, 265}},
                     {{50, 200}, {0, 200}, {0, 255}}, {{0, 200}, {-10, 245}, {0, 255}},
                     0, 0, {0, 0}, ""},
        // Two crossings that differ in y: their midpoint, rounded half up on
        // each axis, from (255, 5) and (250, 0).
        CrossingCase{"MidpointRoundsHalfUp", {255, 20}, 0, {0, 0},
                     {{200, 20}, {255, 20}}, {{255, 20}, {300, 50}}, {{200, -50}},
                     {{200, 20}, {255, 20}, {255, 5}, {253, 3}},
                     {{255, 20}, {300, 50}, {255, 5}}, 0, 0, {0, 0}, ""},
        // East of the area after an exit through x = 255: no corner while
        // 0 < y < 255, then (255, 255) once y reaches 300.
        CrossingCase{"CornerOnceBeyond", {255, 100}, 0, {0, 0},
                     {{200, 100}, {255, 100}}, {{255, 100}, {300, 100}}, {{300, 200}, {300, 300}},
                     {{200, 100}, {255, 100}}, {{255, 100}, {300, 100}, {300, 200}, {300, 300}},
                     1, 1, {255, 255}, ""},
        // Once recorded, the corner stays for the whole excursion.
        CrossingCase{"CornerFrozen", {255, 100}, 0, {0, 0},
                     {{200, 100}, {255, 100}}, {{255, 100}, {300, 100}},
                     {{300, -20}, {-20, -20}, {-20, 300}},
                     {{200, 100}, {255, 100}},
                     {{255, 100}, {300, 100}, {300, -20}, {-20, -20}, {-20, 300}},
                     1, 1, {255, 0}, ""},
        // An exit at the corner (255, 255) hits (255, 255) and then (0, 255);
        // the later hit stays.
        CrossingCase{"LaterHitWins", {255, 255}, 0, {0, 0},
                     {{200, 200}, {255, 255}}, {{255, 255}, {300, 300}}, {{-5, 300}},
                     {{200, 200}, {255, 255}}, {{255, 255}, {300, 300}, {-5, 300}},
                     1, 1, {0, 255}, ""},
        // The polygon list cannot be emptied: it keeps its first element,
        // "Error in Data" is printed and the step goes on. Here the segment
        // from element 0 of the remainder list is taken as a chord; its
        // return cannot be measured, so B stays the last remainder point.
        CrossingCase{"ErrorInData", {255, 100}, 0, {0, 0}, {}, {}, {{300, 300}},
                     {{300, 300}, {128, 128}}, {{300, 300}}, 0, 0, {0, 0}, "Error in Data\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kav::test
