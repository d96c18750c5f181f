// Whole conversions measured against their outlines: on sample points of a
// fine grid in every area an outline crosses, the records must cover what
// lies inside the outline and nothing outside it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clip/coverage_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

struct Site {
  const char* name;
  double lat, lon;
  bool cell_corner;
};
// Inside cell 402, 120, and on the corner of cells 402 and 403, 120 and 121
// (8.90625 E, 47.4609375 N), which is also a corner of four areas.
const Site kInCell{"InCell", 47.52, 8.47, false};
const Site kCellCorner{"CellCorner", 47.4609375, 8.90625, true};

struct Shape {
  const char* name;
  int corners;
  double first_deg;
};
// The diamond has its corners north, east, south and west.
const Shape kShapes[] = {{"Diamond", 4, 90}, {"Hexagon", 6, 10}, {"Triangle", 3, 80}};

struct CoverageCase {
  std::string name;
  Site site;
  std::vector<Metres> vertices;
  friend void PrintTo(const CoverageCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<CoverageCase> ShapeCases() {
  std::vector<CoverageCase> cases;
  for (const Site& site : {kInCell, kCellCorner})
    for (const Shape& shape : kShapes)
      for (bool ccw : {true, false})
        for (int km : {2, 5, 10})
          cases.push_back({std::string(shape.name) + std::to_string(km) + "km" +
                               (ccw ? "CounterClockwise" : "Clockwise") + site.name,
                           site, RegularPolygon(shape.corners, km * 1000.0, shape.first_deg, ccw)});
  return cases;
}

class CoverageTest : public ::testing::TestWithParam<CoverageCase> {};

// Shares of an area's samples that may be wrong: the vertices are whole
// point units, floored, so a piece's border lies up to 1/255 of an area
// off the outline's.
constexpr double kAreaSlack = 0.02;
// MeasureCoverage's samples per area side when none are named.
constexpr int kDefaultSamples = 64;

// Expects every measured area (corner clips left out when skip_corner_clips)
// within kAreaSlack missing and extra, of samples x samples samples per
// area; returns how many areas were measured.
int ExpectAreasWithinSlack(const Coverage& cov, int samples, bool skip_corner_clips) {
  int measured = 0;
  const double per_area = double(samples) * samples;
  for (const AreaCoverage& a : cov.areas) {
    if (skip_corner_clips && a.corner_clip) continue;
    ++measured;
    EXPECT_LE((a.inside - a.both) / per_area, kAreaSlack) << "area " << a.col << "," << a.row;
    EXPECT_LE((a.covered - a.both) / per_area, kAreaSlack) << "area " << a.col << "," << a.row;
  }
  return measured;
}

TEST_P(CoverageTest, RecordsLieOnTheInsideOfTheOutline) {
  const CoverageCase& c = GetParam();
  const Converted conv = ConvertWithOutlines(WaterScasm(c.site.lat, c.site.lon, c.vertices));
  EXPECT_TRUE(conv.diagnostics.empty()) << ::testing::PrintToString(conv.diagnostics);
  ASSERT_EQ(conv.outlines.size(), 1u);
  constexpr int kSamples = 64;
  const Coverage cov = MeasureCoverage(conv.outlines[0], conv.records, kSamples);

  EXPECT_GE(cov.Recall(), 0.99) << cov;
  EXPECT_GE(cov.Precision(), 0.99) << cov;
  EXPECT_GE(ExpectAreasWithinSlack(cov, kSamples, true), 4)
      << "the outline crosses a few areas at least";

  if (c.site.cell_corner) {
    std::set<std::pair<float, float>> cells;
    for (const Record& r : conv.records) cells.insert({r.cell_x, r.cell_y});
    EXPECT_EQ(cells.size(), 4u) << "the outline lies in the four cells round the corner";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CoverageTest, ::testing::ValuesIn(ShapeCases()),
                         [](const auto& info) { return info.param.name; });

// The bundled sample lies in two areas; its records cover it as closely as
// whole point units allow.
TEST(Coverage, BundledSample) {
  const Converted conv = ConvertWithOutlines(ReadFile(KAVELOR_EXAMPLES "/lake.sca"));
  ASSERT_EQ(conv.outlines.size(), 1u);
  const Coverage cov = MeasureCoverage(conv.outlines[0], conv.records);
  EXPECT_EQ(cov.areas.size(), 2u);
  EXPECT_GE(cov.Recall(), 0.99) << cov;
  EXPECT_GE(cov.Precision(), 0.99) << cov;
}

// Islands of 12 and 14 km with ragged coasts: bays, pockets on one border
// and strips between shores in many areas. The sides of the outline were
// once swapped in most areas (recall and precision near 0.1 and 0.5), and
// later pockets and bridges between shores cost a tenth of the area.
TEST(Coverage, IslandsWithRaggedCoasts) {
  struct IslandCase {
    double lat, lon;
    unsigned seed;
    double radius;
    int vertices;
  };
  for (const IslandCase& i :
       {IslandCase{47.55, 8.6, 7, 6000, 160}, IslandCase{47.3, 8.75, 11, 7000, 180}}) {
    const Converted conv =
        ConvertWithOutlines(WaterScasm(i.lat, i.lon, Island(i.seed, i.radius, i.vertices)));
    EXPECT_TRUE(conv.diagnostics.empty()) << ::testing::PrintToString(conv.diagnostics);
    ASSERT_EQ(conv.outlines.size(), 1u);
    const Coverage cov = MeasureCoverage(conv.outlines[0], conv.records);
    EXPECT_GE(cov.areas.size(), 40u);
    EXPECT_GE(cov.Recall(), 0.99) << cov;
    EXPECT_GE(cov.Precision(), 0.99) << cov;
    ExpectAreasWithinSlack(cov, kDefaultSamples, false);
  }
}

}  // namespace
}  // namespace kav::test
