// The fixture one_area_poly.sca: one RefPoint, a "; poly water" comment and
// a point list of five vertices, some 800 by 700 metres, that lies inside
// one area. The outline becomes one polygon list in that area.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "clip/clip_support.h"
#include "driver/statement_loop.h"
#include "statements/input_support.h"

namespace kav {
namespace {

using test::StateFixture;

struct Finished {
  float cell_x = -1, cell_y = -1, area_x = -1, area_y = -1;
  std::vector<std::pair<float, float>> points;
  std::string kind, hoehe, frakt;
};

TEST(OneAreaFixture, TracesThePolygonIntoOneArea) {
  StateFixture f;
  test::OpenInput(f, test::ReadFile(KAVELOR_FIXTURES "/one_area_poly.sca"));
  f.s.settings.OutName = "OUTPUT.ASM";
  std::vector<Finished> finished;
  f.s.hooks.OnOutlineFinished = [&](const OutlineClip& s, int) {
    Finished r;
    r.cell_x = s.place.XCell;
    r.cell_y = s.place.YCell;
    r.area_x = s.place.CelAOldX;
    r.area_y = s.place.CelAOldY;
    for (const test::Pt& q : test::TracedPoints(s)) r.points.emplace_back(q.x, q.y);
    r.kind = s.block.KindCur;
    r.hoehe = s.block.Hoehe;
    r.frakt = s.block.Frakt;
    finished.push_back(r);
  };
  test::RunStatements(f.s, DefaultHandlers());

  ASSERT_EQ(finished.size(), 1u);
  const Finished& r = finished[0];
  EXPECT_EQ(r.cell_x, 402);
  EXPECT_EQ(r.cell_y, 120);
  EXPECT_EQ(r.area_x, 4);
  EXPECT_EQ(r.area_y, 28);
  EXPECT_EQ(r.kind, "; poly water");
  EXPECT_EQ(r.hoehe, " 420");
  EXPECT_EQ(r.frakt, "0");
  EXPECT_EQ(f.s.context.BlockCount, 1);
  // Worked out by hand from the grid formulas. The reference point lies at
  // 8.5034 E, 47.4990 N; a degree of longitude there is cos(47.499 deg) x
  // 111319.44 = 75207.76 m. The start vertex (-400, -300) is at 8.4980814 E,
  // 47.4963005 N: cell 402, 120, area 4, 28, point 34, 199. In fine-grid
  // units (546.13 columns and 728.18 rows per degree) the vertices lie at
  // columns 4641.09, 4646.53, 4647.04, 4643.63, 4641.23 and rows 34585.75,
  // 34585.23, 34589.03, 34590.34, 34588.70. So:
  //  - to (350, -380), eastward: indices floor(4641.59) = 4641 and 4646,
  //    points on columns 4642 to 4645;
  //  - to (420, 200), northward: rows 34585 and 34589 dominate, points on
  //    rows 34586 to 34588;
  //  - to (-50, 400), westward: indices 4647 and floor(4644.13) = 4644,
  //    points on columns 4646 and 4645;
  //  - to (-380, 150): indices 4643 and 4641, one candidate only, no point;
  //  - back to (-400, -300): rows 34588 and 34586, no point either.
  // Each point is PointInArea of its position against area 4, 28.
  const std::vector<std::pair<float, float>> want = {
      {34, 199},                                                   // start
      {63, 202},  {95, 205},  {127, 208}, {159, 211}, {208, 215},  // columns, vertex 2
      {211, 191}, {215, 159}, {220, 127}, {224, 94},               // rows, vertex 3
      {191, 82},  {159, 69},  {115, 53},                           // columns, vertex 4
      {39, 105},                                                   // vertex 5
      {34, 199},                                                   // back to the start
  };
  EXPECT_EQ(r.points, want);
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

TEST(OneAreaFixture, ConvertsIntoTheExpectedOutputFile) {
  test::ScratchDir dir;
  auto r = test::RunConversion(dir, test::ReadFile(KAVELOR_FIXTURES "/one_area_poly.sca"));
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r.diagnostics);
  EXPECT_TRUE(r.diagnostics.empty()) << testing::PrintToString(r.diagnostics);
  const std::string got = dir.Read("OUTPUT.ASM");
  EXPECT_EQ(got, test::ReadFile(KAVELOR_FIXTURES "/one_area_poly.asm"));
  // One record: the fourteen vertices of the polygon list, the closing
  // repetition of the start dropped.
  std::vector<std::string> points;
  for (const std::string& line : test::CrLfLines(got))
    if (line.find("LWMPoint") != std::string::npos) points.push_back(line);
  ASSERT_EQ(points.size(), 14u);
  EXPECT_EQ(points.front(), "      LWMPoint  34,  199");
  EXPECT_EQ(points.back(), "      LWMPoint  39,  105");
}

}  // namespace
}  // namespace kav
