// Completing a polygon across areas: the copy of the remainder, the choice
// of the neighbouring area, the carry into the cell, the re-tracing, and
// whole outlines completed area by area.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "clip/clip.h"
#include "clip/clip_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

struct ReclipCase {
  const char* name;
  Pt cell, area;
  Pts remainder;
  Pt want_cell, want_area;
  Pts want_polygon;
  Pts want_remainder;
  int want_outside;
  friend void PrintTo(const ReclipCase& c, std::ostream* os) { *os << c.name; }
};

class ReclipTest : public ::testing::TestWithParam<ReclipCase> {};

TEST_P(ReclipTest, TracesRemainderInNeighbour) {
  const ReclipCase& c = GetParam();
  StateFixture f;
  State& s = f.s;
  PlaceRecordArea(s, c.cell.x, c.cell.y, c.area.x, c.area.y);
  OpenTemp(s);
  SetPolygonList(s, {{1, 1}, {2, 2}, {3, 3}});
  SetRemainderList(s, c.remainder);
  s.iStu3alt = s.iStu3;

  ReclipRest(s);

  EXPECT_EQ((Pt{s.XCell, s.YCell}), c.want_cell);
  EXPECT_EQ((Pt{s.CelAreaX, s.CelAreaY}), c.want_area);
  EXPECT_EQ((Pt{s.CelAOldX, s.CelAOldY}), c.want_area) << "the new area is the record area";
  EXPECT_EQ((Pt{s.XCelOld, s.YCelOld}), c.want_cell) << "the record cell follows";
  EXPECT_EQ(PolygonList(s), c.want_polygon);
  EXPECT_EQ(RemainderList(s), c.want_remainder);
  EXPECT_EQ(s.Outside, c.want_outside);
  EXPECT_TRUE(f.con.diagnostics.empty());
  // A new cell closes the block of the old one and opens its own.
  std::vector<Pt> blocks{c.cell};
  if (!(c.want_cell == c.cell)) blocks.push_back(c.want_cell);
  EXPECT_EQ(CloseAndReadTemp(s, f.dir).blocks, blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, ReclipTest,
    ::testing::Values(
        ReclipCase{"EastIntoNextCell", {100, 200}, {31, 5},
                   {{255, 100}, {300, 120}, {300, 10}, {255, 20}},
                   {101, 200}, {0, 5}, {{0, 100}, {45, 120}, {45, 10}, {0, 20}}, {}, 0},
        ReclipCase{"SouthEast", {100, 200}, {16, 16}, {{255, 255}, {300, 300}, {255, 300}},
                   {100, 200}, {17, 17}, {{0, 0}, {45, 45}, {0, 45}}, {}, 0},
        // S.x = 255 satisfies S.x >= 255: south and east both apply. The
        // piece lies on the border only, so its excursion stays open.
        ReclipCase{"SouthEastAlongBorder", {100, 200}, {16, 16}, {{255, 255}, {255, 300}, {200, 300}},
                   {100, 200}, {17, 17}, {{0, 0}, {0, 45}, {0, 45}}, {{0, 45}, {-55, 45}}, 1},
        ReclipCase{"North", {100, 200}, {16, 16}, {{120, 0}, {130, -40}, {110, -40}},
                   {100, 200}, {16, 15}, {{120, 255}, {130, 215}, {110, 215}}, {}, 0},
        ReclipCase{"WestIntoCellBefore", {100, 200}, {0, 7}, {{0, 100}, {-40, 100}, {-40, 150}, {0, 150}},
                   {99, 200}, {31, 7}, {{255, 100}, {215, 100}, {215, 150}, {255, 150}}, {}, 0},
        ReclipCase{"NorthIntoCellAbove", {100, 200}, {7, 0}, {{100, 0}, {100, -30}, {150, -30}, {150, 0}},
                   {100, 199}, {7, 31}, {{100, 255}, {100, 225}, {150, 225}, {150, 255}}, {}, 0},
        ReclipCase{"SouthIntoCellBelow", {100, 200}, {7, 31}, {{100, 255}, {100, 300}, {150, 300}, {150, 255}},
                   {100, 201}, {7, 0}, {{100, 0}, {100, 45}, {150, 45}, {150, 0}}, {}, 0},
        // The remainder ends outside, south-west of the new area: its last
        // excursion comes back to F round the corner (0, 255), and the
        // piece is the rectangle, not a triangle cut off by a chord.
        ReclipCase{"LastExcursionComesBack", {100, 200}, {16, 16},
                   {{255, 100}, {355, 100}, {355, 300}, {205, 300}},
                   {100, 200}, {17, 16}, {{0, 100}, {100, 100}, {100, 255}, {0, 255}, {0, 100}},
                   {{100, 255}, {100, 300}, {-50, 300}, {0, 100}, {0, 255}}, 0},
        // Equal points in a row appear once; equal points apart all stay.
        ReclipCase{"RepeatsInARowDropped", {100, 200}, {16, 16},
                   {{255, 100}, {255, 100}, {300, 120}, {300, 120}, {300, 10}, {255, 100}, {255, 20}},
                   {100, 200}, {17, 16}, {{0, 100}, {45, 120}, {45, 10}, {0, 100}, {0, 20}}, {}, 0},
        // All points equal: S is taken equal to F.
        ReclipCase{"AllPointsEqual", {100, 200}, {16, 16}, {{255, 100}, {255, 100}, {255, 100}},
                   {100, 200}, {17, 16}, {{0, 100}}, {}, 0},
        ReclipCase{"AllPointsEqualInside", {100, 200}, {16, 16}, {{100, 100}, {100, 100}, {100, 100}},
                   {100, 200}, {16, 16}, {{100, 100}}, {}, 0},
        // F on the border but S back inside: no neighbour; the remainder is
        // traced again where it is. It ends outside, and its last excursion
        // comes back to F.
        ReclipCase{"NoRuleStays", {100, 200}, {16, 16}, {{255, 100}, {200, 100}, {300, 50}},
                   {100, 200}, {16, 16}, {{255, 100}, {200, 100}, {255, 73}, {255, 100}},
                   {{255, 73}, {300, 50}, {255, 100}}, 0},
        // Work values are whole numbers, halves rounded to the even one.
        ReclipCase{"RoundsHalfToEven", {100, 200}, {16, 16}, {{255, 10.5f}, {300, 11.5f}, {300, 50}, {255, 50}},
                   {100, 200}, {17, 16}, {{0, 10}, {45, 12}, {45, 50}, {0, 50}}, {}, 0},
        // Values beyond 16 bits are kept exactly.
        ReclipCase{"FarBeyondSixteenBits", {100, 200}, {16, 16},
                   {{255, 100}, {40000, 100}, {40000, 120}, {255, 120}}, {100, 200}, {17, 16},
                   {{0, 100}, {255, 100}, {255, 120}, {0, 120}},
                   {{255, 100}, {39745, 100}, {39745, 120}, {255, 120}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every excursion is kept, however many: 200 spikes east and 100 south.
TEST(Reclip, KeepsEveryExcursionOfLongOutline) {
  StateFixture f;
  State& s = f.s;
  PlaceRecordArea(s, 100, 200, 10, 10);
  Pts outline;
  for (int k = 0; k < 200; ++k) {
    outline.push_back({200, float(1 + k)});
    outline.push_back({300, float(1 + k)});
  }
  for (int k = 0; k < 100; ++k) {
    outline.push_back({float(210 - 2 * k), 220});
    outline.push_back({float(210 - 2 * k), 300});
  }
  outline.push_back({200, 1});
  Trace(s, outline);
  ASSERT_GE(s.iStu3, 900) << "three points or more per excursion";

  const std::vector<Piece> pieces = CompletePieces(s);
  int east_spikes = 0, south_spikes = 0;
  for (const Piece& p : pieces) {
    for (const Pt& q : p.points) {
      if (p.area_x == 11 && p.area_y == 10 && q.x == 45) ++east_spikes;
      if (p.area_x == 10 && p.area_y == 11 && q.y == 45) ++south_spikes;
    }
  }
  EXPECT_EQ(east_spikes, 200);
  EXPECT_EQ(south_spikes, 100);
  EXPECT_EQ(s.iStu3, 0);
}

// A remainder reaching 156 areas east is completed strip by strip; its last
// piece ends where the far points are, five cells on.
TEST(Reclip, CompletesRemainderFarBeyondSixteenBits) {
  StateFixture f;
  State& s = f.s;
  PlaceRecordArea(s, 100, 200, 16, 16);
  OpenTemp(s);
  SetRemainderList(s, {{255, 100}, {40000, 100}, {40000, 120}, {255, 120}});
  const std::vector<Piece> pieces = CompletePieces(s);
  ASSERT_EQ(pieces.size(), 156u);
  EXPECT_EQ(pieces[0], (Piece{100, 200, 17, 16, {{0, 100}, {255, 100}, {255, 120}, {0, 120}}}));
  EXPECT_EQ(pieces.back(), (Piece{105, 200, 12, 16, {{0, 100}, {220, 100}, {220, 120}, {0, 120}}}));
  EXPECT_TRUE(f.con.diagnostics.empty());
}

// A value that no point on the globe can have drops the rest of the outline
// with a warning naming the outline's first line.
TEST(Reclip, DropsRemainderBeyondTheGlobe) {
  for (float far : {3e7f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    StateFixture f;
    State& s = f.s;
    s.InFileName = "in.sca";
    s.OutlineLine = 12;
    PlaceRecordArea(s, 100, 200, 16, 16);
    SetPolygonList(s, {{1, 1}, {2, 2}, {3, 3}});
    SetRemainderList(s, {{255, 100}, {far, 100}, {255, 120}});
    ReclipRest(s);
    EXPECT_EQ(s.iStu3, 0);
    EXPECT_EQ(s.iStu2, 0);
    EXPECT_EQ((Pt{s.CelAreaX, s.CelAreaY}), (Pt{16, 16}));
    ASSERT_EQ(f.con.diagnostics.size(), 1u) << far;
    EXPECT_NE(f.con.diagnostics[0].find("in.sca:12"), std::string::npos) << f.con.diagnostics[0];
  }
}

}  // namespace
}  // namespace kav::test
