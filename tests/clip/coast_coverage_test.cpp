// Exact masks where an outline crosses an area: in every area an outline
// crosses or touches, the union of the area's records must be the
// outline's part of the area up to 1.5 point units from the outline or the
// area border, each file's missing plus extra area at most 1 % of the
// outline's area there, and no record may cross itself, have no area, be
// written twice or lie in an area the outline does not reach.
//
// Suite CoastCoverage holds the real shores and the existing fixtures, and
// small shapes, one for each way an outline meets an area; run it alone
// with --gtest_filter='CoastCoverage*'. Suite ExactnessMeasure checks the
// measure itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "clip/coverage_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

struct ExactCase {
  std::string name;
  std::string sca;
  friend void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }
};

// --- Small shapes in one cell ---------------------------------------------

// The north-west corner of area 2, 26 of cell 402, 120 (8.466796875 E,
// 47.5283203125 N), near 47.52 N 8.47 E; both values are exact in binary,
// so a vertex 0 m east or north of the RefPoint lies exactly on an area
// border.
constexpr double kCornerLon = -180 + (402 + 2 / 32.0) * 360 / 768;
constexpr double kCornerLat = 90 - (120 + 26 / 32.0) * 180 / 512;

// A vertex in area sides east (u) and south (v) of that corner.
struct Uv {
  double u, v;
};

// Metres of one area side, as the tool turns metres into degrees.
double AreaWidthMetres() {
  const double pi = 3.1415927f;
  return 360.0 / 768 / 32 * std::cos(pi * kCornerLat / 180) * (20037500.0 / 180);
}
double AreaHeightMetres() { return 180.0 / 512 / 32 * (20003500.0 / 180); }

// A water outline with its RefPoint on the corner; a second RefPoint line
// of the same values follows vertex refpoint_after when that is above 0.
std::string ShapeScasm(const std::vector<Uv>& shape, std::size_t refpoint_after = 0) {
  char refpoint[128];
  std::snprintf(refpoint, sizeof refpoint, "RefPoint( rel :w 1.0 N%.13f E%.13f e= 400 )\n",
                kCornerLat, kCornerLon);
  std::string text = "; poly water\n" + std::string(refpoint) + "Points( 1\n";
  const double w = AreaWidthMetres(), h = AreaHeightMetres();
  for (std::size_t k = 0; k < shape.size(); ++k) {
    char line[64];
    std::snprintf(line, sizeof line, "  %.2f 0 %.2f\n", shape[k].u * w, -shape[k].v * h);
    text += line;
    if (k + 1 == refpoint_after) text += refpoint;
  }
  return text + ")\n";
}

// A quarter turn clockwise on the map about the area's centre, k times.
std::vector<Uv> Turned(std::vector<Uv> shape, int k) {
  for (; k > 0; --k)
    for (Uv& p : shape) p = {1 - p.v, p.u};
  return shape;
}

struct ShapeDef {
  std::string name;
  std::vector<Uv> shape;
  std::size_t refpoint_after = 0;
};

std::vector<ShapeDef> ShapeDefs() {
  // Everything else of the square is inside; the coast cuts the north-west
  // corner from the west border at v 0.3 to the north border at u 0.35.
  const std::vector<Uv> corner_cut{{0.5833, -0.2}, {1.5, -0.2}, {1.5, 1.5}, {-0.2, 1.5}, {-0.2, 0.4714}};
  // A triangle that takes the north-east corner of the area, 0.05 of a side.
  const std::vector<Uv> corner_sliver{{0.85, -0.1}, {1.1, -0.1}, {1.1, 0.15}};
  // The square less a pocket that reaches in over the north border.
  const std::vector<Uv> pocket{{-0.5, -0.5}, {0.3, -0.5}, {0.4, 0.6}, {0.6, 0.6},
                               {0.7, -0.5}, {1.5, -0.5}, {1.5, 1.5}, {-0.5, 1.5}};
  // A river strip from west to east: two shores across the area.
  const std::vector<Uv> strip{{-0.6, 0.35}, {1.6, 0.4}, {1.6, 0.65}, {-0.6, 0.6}};
  // A lobe from the south with a bay in it, the bay inside the area.
  const std::vector<Uv> bay_in_lobe{{0.2, 1.5}, {0.2, 0.2}, {0.45, 0.2}, {0.5, 0.55},
                                    {0.55, 0.2}, {0.8, 0.2}, {0.8, 1.5}};
  // One long segment across the area between two vertices outside it.
  const std::vector<Uv> chord{{-0.6, 1.5}, {1.5, -0.4}, {1.5, 1.5}};
  // Inside all round, the coast only touching the area's north-west corner
  // with the tip of a notch.
  const std::vector<Uv> corner_touch{{-0.5, -1.5}, {2.5, -1.5}, {2.5, 2.5}, {-1.5, 2.5}, {-1.5, -0.5}, {0, 0}};
  // Inside all round, the coast running along the area's west border.
  const std::vector<Uv> border_touch{{-1.5, -1.5}, {2.5, -1.5}, {2.5, 2.5}, {-1.5, 2.5},
                                     {-1.5, 1.0}, {0, 0.7}, {0, 0.3}, {-1.5, 0.0}};
  // An octagon over nine areas, its Points list cut by a RefPoint.
  std::vector<Uv> octagon;
  for (int k = 0; k < 8; ++k) {
    const double a = (22.5 + 45 * k) * 3.14159265358979 / 180;
    octagon.push_back({0.5 + 1.3 * std::cos(a), 0.5 + 1.3 * std::sin(a)});
  }
  std::vector<ShapeDef> defs{{"CornerCut", corner_cut},     {"CornerSliver", corner_sliver},
                             {"RiverStrip", strip},         {"BayInLobe", bay_in_lobe},
                             {"Chord", chord},              {"CornerTouch", corner_touch},
                             {"BorderTouch", border_touch}, {"RefPointAfterStart", octagon, 4}};
  const char* borders[] = {"North", "East", "South", "West"};
  for (int k = 0; k < 4; ++k)
    defs.push_back({std::string("PocketFrom") + borders[k], Turned(pocket, k)});
  return defs;
}

std::vector<ExactCase> ShapeCases() {
  std::vector<ExactCase> cases;
  for (const ShapeDef& d : ShapeDefs()) {
    for (bool reversed : {false, true}) {
      std::vector<Uv> shape = d.shape;
      if (reversed) std::reverse(shape.begin(), shape.end());
      cases.push_back({std::string("Shape") + d.name + (reversed ? "Reversed" : ""),
                       ShapeScasm(shape, d.refpoint_after)});
    }
  }
  return cases;
}

// --- Files ----------------------------------------------------------------

// The real shores (tests/fixtures/coasts, made by make_coasts.py from
// Natural Earth) and the other fixtures with outlines.
const char* const kCoastFiles[] = {"skye", "caspian", "streymoy", "shetland", "ruegen", "ireland"};
const char* const kFixtureFiles[] = {"cell_border_lake", "corner_lake", "fill_island", "one_area_poly"};

std::vector<ExactCase> FileCases() {
  std::vector<ExactCase> cases;
  for (const char* f : kCoastFiles)
    cases.push_back({std::string("Coast_") + f, std::string(KAVELOR_FIXTURES "/coasts/") + f + ".sca"});
  for (const char* f : kFixtureFiles)
    cases.push_back({std::string("Fixture_") + f, std::string(KAVELOR_FIXTURES "/") + f + ".sca"});
  cases.push_back({"Example_lake", KAVELOR_EXAMPLES "/lake.sca"});
  return cases;
}

std::vector<ExactCase> AllCases() {
  std::vector<ExactCase> cases = FileCases();
  for (ExactCase& c : cases) c.sca = ReadFile(c.sca);
  const std::vector<ExactCase> shapes = ShapeCases();
  cases.insert(cases.end(), shapes.begin(), shapes.end());
  return cases;
}

class CoastCoverage : public ::testing::TestWithParam<ExactCase> {};

TEST_P(CoastCoverage, RecordsAreTheOutlinesPartOfEveryArea) {
  const Converted conv = ConvertWithOutlines(GetParam().sca);
  ASSERT_FALSE(conv.outlines.empty());
  // Against the outline on whole point units; the far rule also holds
  // against the outline as given. The largest coasts on a coarser grid of
  // samples: they have thousands of areas, and the rule is checked in each.
  const FileJudgement j = JudgeFile(conv);
  const Exactness& e = j.placed;
  const std::string figures = ExactnessLine(e);
  EXPECT_EQ(j.given.far_wrong, 0) << ExactnessLine(j.given);
  ASSERT_FALSE(e.areas.empty()) << figures;
  EXPECT_EQ(e.far_wrong, 0) << "wrong samples beyond " << kToleranceUnits
                            << " units of outline and border: " << figures;
  EXPECT_LE(e.ErrorShare(), kMaxErrorShare) << figures;
  // A record crosses itself only where the outline, as placed on whole
  // point units, does.
  EXPECT_EQ(e.faults.self_crossing, e.faults.self_crossing_placed) << figures;
  EXPECT_EQ(e.faults.zero_area, 0) << figures;
  EXPECT_EQ(e.faults.duplicates, 0) << figures;
  EXPECT_EQ(e.faults.untouched, 0) << figures;
  EXPECT_TRUE(e.unmatched_kinds.empty()) << ::testing::PrintToString(e.unmatched_kinds);
  // The verdict of coverage_report is this rule.
  EXPECT_EQ(j.Accepted(), j.WhyRejected().empty()) << j.WhyRejected();
  EXPECT_TRUE(j.Accepted()) << j.WhyRejected();
}

INSTANTIATE_TEST_SUITE_P(, CoastCoverage, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.name; });

// --- The measure itself -----------------------------------------------------

// A square of area units with corners (x0, y0) and (x1, y1), clockwise on
// the map (x east, y south) or not.
GPolygon Box(double x0, double y0, double x1, double y1, bool clockwise = true) {
  GPolygon p{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!clockwise) std::reverse(p.begin(), p.end());
  return p;
}

TEST(ExactnessMeasure, AreaInSquareIsTheClippedArea) {
  struct Case {
    const char* what;
    GPolygon p;
    double area;
  };
  const Case cases[] = {
      {"south-west quarter", Box(9.5, 20.5, 10.5, 21.5), 0.25},
      {"covering", Box(8, 19, 12, 23), 1},
      {"covering, other sense", Box(8, 19, 12, 23, false), 1},
      {"outside", Box(12, 20, 13, 21), 0},
      {"half by a diagonal", GPolygon{{9, 19}, {12, 22}, {9, 22}}, 0.5},
      {"inside", Box(10.25, 20.25, 10.75, 20.5), 0.125},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AreaInSquare(c.p, 10, 20), c.area, 1e-12) << c.what;
}

TEST(ExactnessMeasure, SelfContactsOfRecords) {
  struct Case {
    const char* what;
    GPolygon p;
    int crossings, border_overlaps;
  };
  const Case cases[] = {
      {"square", Box(0.1, 0.1, 0.9, 0.9), 0, 0},
      {"bow tie", GPolygon{{0.1, 0.1}, {0.9, 0.9}, {0.9, 0.1}, {0.1, 0.9}}, 1, 0},
      // Two pieces joined by a connector that runs out and back along the
      // north border.
      {"connector on the border",
       GPolygon{{0.1, 0}, {0.1, 0.2}, {0.3, 0.2}, {0.3, 0}, {0.6, 0}, {0.6, 0.2}, {0.8, 0.2}, {0.8, 0}},
       0, 1},
      {"connector on the east border",
       GPolygon{{1, 0.1}, {0.8, 0.1}, {0.8, 0.3}, {1, 0.3}, {1, 0.6}, {0.8, 0.6}, {0.8, 0.8}, {1, 0.8}},
       0, 1},
      {"connector inside",
       GPolygon{{0.1, 0.5}, {0.5, 0.5}, {0.5, 0.1}, {0.9, 0.1}, {0.9, 0.4}, {0.5, 0.4}, {0.5, 0.9}, {0.1, 0.9}},
       1, 0},
  };
  for (const Case& c : cases) {
    const SelfContact s = SelfContacts(c.p, 1);
    EXPECT_EQ(s.crossings, c.crossings) << c.what;
    EXPECT_EQ(s.border_overlaps, c.border_overlaps) << c.what;
  }
}

// Records of a square outline over four areas, corner (10.2, 20.2) to
// (11.6, 21.6) in area units: 0.2 and 0.6 of a side are 51 and 153 point
// units, so whole point units give its part of each area exactly.
Converted SquareOverFourAreas() {
  Converted c;
  c.outlines.push_back(Box(10.2, 20.2, 11.6, 21.6));
  c.outlines.back().push_back(c.outlines.back().front());  // ends where it began
  const std::string kind = "; poly water";
  c.kinds.push_back(kind);
  auto record = [&](float col, float row, Pts pts) { return Record{0, 0, col, row, kind, pts}; };
  c.records = {record(10, 20, {{51, 51}, {255, 51}, {255, 255}, {51, 255}}),
               record(11, 20, {{0, 51}, {153, 51}, {153, 255}, {0, 255}}),
               record(10, 21, {{51, 0}, {255, 0}, {255, 153}, {51, 153}}),
               record(11, 21, {{0, 0}, {153, 0}, {153, 153}, {0, 153}})};
  return c;
}

TEST(ExactnessMeasure, FindsEachFaultOfTheRecords) {
  struct Case {
    const char* what;
    void (*change)(Converted&);
    bool accepted, far;
    long self_crossing, zero_area, duplicates, untouched;
  };
  const Case cases[] = {
      {"exact", [](Converted&) {}, true, false, 0, 0, 0, 0},
      {"an area left out", [](Converted& c) { c.records.pop_back(); }, false, true, 0, 0, 0, 0},
      {"a border one unit off", [](Converted& c) { c.records[0].points[0].x = 52, c.records[0].points[3].x = 52; },
       true, false, 0, 0, 0, 0},
      {"a border five units off", [](Converted& c) { c.records[0].points[0].x = 56, c.records[0].points[3].x = 56; },
       false, true, 0, 0, 0, 0},
      {"a record twice", [](Converted& c) { c.records.push_back(c.records[1]); }, false, false, 0, 0, 1, 0},
      {"a record crossing itself",
       [](Converted& c) { std::swap(c.records[2].points[2], c.records[2].points[3]); },
       false, true, 1, 0, 0, 0},
      {"a record of no area",
       [](Converted& c) { c.records.push_back({0, 0, 10, 20, c.kinds[0], {{60, 60}, {90, 90}, {120, 120}}}); },
       false, false, 0, 1, 0, 0},
      {"a record far away",
       [](Converted& c) { c.records.push_back({0, 0, 14, 20, c.kinds[0], {{0, 0}, {255, 0}, {255, 255}, {0, 255}}}); },
       false, false, 0, 0, 0, 1},
  };
  for (const Case& k : cases) {
    Converted c = SquareOverFourAreas();
    k.change(c);
    const Exactness e = MeasureExactness(c, 128);
    EXPECT_EQ(e.areas.size(), 4u) << k.what;
    EXPECT_EQ(e.Accepted(), k.accepted) << k.what << ": " << ExactnessLine(e);
    EXPECT_EQ(e.far_wrong > 0, k.far) << k.what << ": " << ExactnessLine(e);
    EXPECT_EQ(e.faults.self_crossing, k.self_crossing) << k.what;
    EXPECT_EQ(e.faults.zero_area, k.zero_area) << k.what;
    EXPECT_EQ(e.faults.duplicates, k.duplicates) << k.what;
    EXPECT_EQ(e.faults.untouched, k.untouched) << k.what;
    EXPECT_NEAR(e.exact_inside, 1.4 * 1.4, 1e-9) << k.what;
  }
}

// The sampled outline area agrees with the exact clipped area on real shores.
TEST(ExactnessMeasure, SamplesAgreeWithTheExactArea) {
  for (const char* f : {"skye", "shetland", "ruegen"}) {
    const Converted c = ConvertWithOutlines(ReadFile(std::string(KAVELOR_FIXTURES "/coasts/") + f + ".sca"));
    const Exactness e = MeasureExactness(c);
    ASSERT_GT(e.exact_inside, 10) << f;
    EXPECT_NEAR(e.inside / e.exact_inside, 1, 1e-3) << f;
    for (const AreaExactness& a : e.areas)
      ASSERT_NEAR(a.inside, a.exact_inside, 0.01) << f << " area " << a.col << "," << a.row;
  }
}

// The verdict of a file: the sample lake, whose vertices lose more than
// 1 % of its area to the flooring onto whole units, is accepted; each
// fault of the rule rejects it, named.
TEST(FileJudgement, AcceptsTheSampleAndRejectsEachFault) {
  const FileJudgement lake = JudgeFile(ConvertWithOutlines(ReadFile(KAVELOR_EXAMPLES "/lake.sca")));
  ASSERT_GT(lake.given.ErrorShare(), kMaxErrorShare) << "the sample no longer shows the case";
  EXPECT_TRUE(lake.Accepted()) << lake.WhyRejected();
  EXPECT_EQ(lake.WhyRejected(), "");
  struct Fault {
    const char* why;
    void (*make)(FileJudgement&);
  };
  const Fault faults[] = {
      {"1 wrong samples far from the outline as given", [](FileJudgement& j) { j.given.far_wrong = 1; }},
      {"2 wrong samples far from the outline on whole units",
       [](FileJudgement& j) { j.placed.far_wrong = 2; }},
      {"on whole units, above 1%", [](FileJudgement& j) { j.placed.missing = 0.02 * j.placed.inside; }},
      {"1 records crossing themselves where the outline does not",
       [](FileJudgement& j) { j.placed.faults.self_crossing = 1; }},
      {"1 records without area", [](FileJudgement& j) { j.placed.faults.zero_area = 1; }},
      {"1 repeated records", [](FileJudgement& j) { j.placed.faults.duplicates = 1; }},
      {"1 records where no outline is", [](FileJudgement& j) { j.placed.faults.untouched = 1; }},
      {"1 kinds of records without an outline",
       [](FileJudgement& j) { j.placed.unmatched_kinds.push_back("; poly land"); }},
  };
  for (const Fault& f : faults) {
    FileJudgement j = lake;
    f.make(j);
    EXPECT_FALSE(j.Accepted()) << f.why;
    EXPECT_NE(j.WhyRejected().find(f.why), std::string::npos) << j.WhyRejected();
  }
}

}  // namespace
}  // namespace kav::test
