// The import of the small GeoJSON fixtures of tests/fixtures/import, each
// against the SCASM file beside it (checked by eye once, then kept), with
// the warnings it must give; and the round trip of the fixtures through
// the tool: the masks of the conversion cover the GeoJSON's own polygons
// by the rule of the coast fixtures, and every vertex the tool reads back
// lies within 0.1 m of its GeoJSON position.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "import/import_coverage.h"
#include "import/import_run.h"
#include "outline/outline_parts.h"
#include "test_support.h"

namespace kav::test {
namespace {

using import::ImportOptions;

struct FixtureCase {
  std::string name;
  ImportOptions options;
  std::vector<std::string> warnings;
  friend void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }
};

ImportOptions Water() {
  ImportOptions o;
  o.water = true;
  return o;
}
ImportOptions KindProperty(const std::string& name) {
  ImportOptions o;
  o.kind_property = name;
  return o;
}
ImportOptions InBox(double w, double s, double e, double n) {
  ImportOptions o;
  o.box = import::Box{w, s, e, n};
  return o;
}
ImportOptions MinArea(double m2) {
  ImportOptions o;
  o.min_area_m2 = m2;
  return o;
}
ImportOptions ThinnedAt(double metres, const std::string& altitude) {
  ImportOptions o;
  o.simplify_m = metres;
  o.altitude = altitude;
  return o;
}

std::vector<FixtureCase> FixtureCases() {
  return {
      // A bare geometry, clockwise, with a repeated and a collinear point.
      {"polygon", {}, {}},
      // An island listed before the island whose lake holds it.
      {"hole_island", {}, {}},
      {"multipolygon", Water(), {"feature 2 \"Lost\" has no geometry; skipped"}},
      {"kind_property",
       KindProperty("kind"),
       {"feature 2: kind \"forest\" says neither land nor water; taken as land"}},
      // One ring across the east edge, one with a pocket over the north
      // edge, one beyond the box.
      {"box_edge", InBox(8.45, 47.45, 8.52, 47.53), {}},
      {"skipped_rings",
       MinArea(100),
       {"feature 1 \"Bow tie\", polygon 1, outer ring crosses itself; skipped",
        "feature 1 \"Bow tie\", polygon 1: its 1 hole is skipped with it",
        "feature 2 \"Sliver\", polygon 1, outer ring has fewer than three distinct points; skipped"}},
      {"thinned", ThinnedAt(5, "420.5"), {}},
  };
}

std::string FixturePath(const std::string& name) { return std::string(KAVELOR_FIXTURES "/import/") + name; }

struct Imported {
  std::string sca;
  std::vector<std::string> warnings;
  import::ImportCounts counts;
};

Imported Import(const std::string& geojson, const std::string& name, const ImportOptions& options) {
  Imported r;
  std::istringstream in(geojson);
  std::ostringstream out;
  r.counts = import::ImportGeoJson(in, name, out, options,
                                   [&r](const std::string& w) { r.warnings.push_back(w); });
  r.sca = out.str();
  return r;
}

class ImportFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ImportFixture, WritesTheExpectedScasmAndWarnings) {
  const FixtureCase& c = GetParam();
  const Imported r =
      Import(ReadFile(FixturePath(c.name + ".geojson")), c.name + ".geojson", c.options);
  EXPECT_EQ(r.sca, ReadFile(FixturePath(c.name + ".sca")));
  EXPECT_EQ(r.warnings, c.warnings);
  // Every line ends in CR LF.
  CrLfLines(r.sca);
}

TEST_P(ImportFixture, ConvertsWithoutAWarningOfTheTool) {
  const FixtureCase& c = GetParam();
  const GeoRoundTrip t = ConvertGeoJson(ReadFile(FixturePath(c.name + ".geojson")), c.options);
  EXPECT_TRUE(t.converted.diagnostics.empty()) << ::testing::PrintToString(t.converted.diagnostics);
  EXPECT_FALSE(t.converted.records.empty());
}

INSTANTIATE_TEST_SUITE_P(, ImportFixture, ::testing::ValuesIn(FixtureCases()),
                         [](const auto& info) { return info.param.name; });

// --- Round trip through the tool --------------------------------------------

// Metres between two positions on the plane the tool maps degrees to at
// the latitude of a.
double MetresApart(const import::LonLat& a, const import::LonLat& b) {
  const double pi = 3.1415927f;
  const double east = (b.lon - a.lon) * std::cos(pi * a.lat / 180) * (20037500.0 / 180);
  const double north = (b.lat - a.lat) * (20003500.0 / 180);
  return std::hypot(east, north);
}

import::LonLat DegreesFromGlobal(const GPt& p) {
  return {p.x / 32 * 360 / 768 - 180, 90 - p.y / 32 * 180 / 512};
}

struct RoundTripCase {
  std::string name;
  std::string file;
  ImportOptions options;
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<RoundTripCase> RoundTripCases() {
  return {{"Polygon", "polygon.geojson", {}},
          {"HoleWithIslandInIt", "hole_island.geojson", {}},
          {"MultiPolygonOfWater", "multipolygon.geojson", Water()},
          {"KindsByProperty", "kind_property.geojson", KindProperty("kind")},
          {"NaturalEarthCountries", "natural_earth_countries.geojson", {}}};
}

class ImportRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ImportRoundTrip, MasksCoverTheGeoJsonPolygons) {
  const RoundTripCase& c = GetParam();
  const GeoRoundTrip t = ConvertGeoJson(ReadFile(FixturePath(c.file)), c.options);
  // Nothing wrong beyond 1.5 point units of the GeoJSON's own rings; the
  // share of missing plus extra area, as for the coast fixtures, against
  // the outlines as the tool placed them on whole point units (small rings
  // lose more than 1 % to that placing alone).
  const Exactness given = MeasureExactness(t.converted, 256);
  const Exactness placed = MeasureExactness(t.tool, 256, true);
  const std::string figures = ExactnessLine(given) + "\n  on whole units: " + ExactnessLine(placed);
  ASSERT_FALSE(given.areas.empty()) << figures;
  EXPECT_EQ(given.far_wrong, 0) << figures;
  EXPECT_LE(placed.ErrorShare(), kMaxErrorShare) << figures;
  EXPECT_EQ(given.faults.self_crossing, given.faults.self_crossing_placed) << figures;
  EXPECT_EQ(given.faults.zero_area, 0) << figures;
  EXPECT_EQ(given.faults.duplicates, 0) << figures;
  EXPECT_EQ(given.faults.untouched, 0) << figures;
  EXPECT_TRUE(given.unmatched_kinds.empty()) << ::testing::PrintToString(given.unmatched_kinds);
}

TEST_P(ImportRoundTrip, ToolReadsEveryVertexBackWithinATenthOfAMetre) {
  const RoundTripCase& c = GetParam();
  const GeoRoundTrip t = ConvertGeoJson(ReadFile(FixturePath(c.file)), c.options);
  ASSERT_FALSE(t.tool.outlines.empty());
  std::vector<import::LonLat> given;
  for (const GeoRing& r : t.rings) given.insert(given.end(), r.points.begin(), r.points.end());
  double worst = 0;
  for (const GPolygon& outline : t.tool.outlines) {
    for (const GPt& p : outline) {
      const import::LonLat q = DegreesFromGlobal(p);
      double nearest = 1e9;
      for (const import::LonLat& g : given) nearest = std::min(nearest, MetresApart(g, q));
      worst = std::max(worst, nearest);
    }
  }
  EXPECT_LE(worst, 0.1);
}

INSTANTIATE_TEST_SUITE_P(, ImportRoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kav::test
