// The ring steps of the import: self-crossing, clipping to the box,
// thinning and tidying, placing at the RefPoint, and the reader handing
// features over as they end.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "driver/state.h"
#include "import/geojson_reader.h"
#include "import/import_run.h"
#include "import/placed_ring.h"
#include "import/ring_shape.h"
#include "import/scasm_text.h"
#include "lwm/cell_book.h"
#include "outline/start.h"
#include "platform/text.h"
#include "statements/position_token.h"

namespace kav::test {
namespace {

using import::LonLat;
using import::Ring;

// "x,y x,y ..." in degrees.
Ring R(const std::string& text) {
  Ring r;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) {
    const std::size_t comma = pair.find(',');
    r.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
  }
  return r;
}

double Area(const Ring& r) {
  double twice = 0;
  for (std::size_t k = 0; k < r.size(); ++k) {
    const LonLat& a = r[k];
    const LonLat& b = r[(k + 1) % r.size()];
    twice += a.lon * b.lat - b.lon * a.lat;
  }
  return twice / 2;
}

TEST(RingShape, CrossesItself) {
  struct Case {
    const char* name;
    const char* ring;
    bool crosses;
  };
  const Case cases[] = {
      {"square", "0,0 1,0 1,1 0,1", false},
      {"bow tie", "0,0 1,1 1,0 0,1", true},
      {"concave", "0,0 4,0 4,4 2,1 0,4", false},
      {"spike back along an edge", "0,0 2,0 1,0 1,1", false},
      {"touching itself at a vertex", "0,0 2,0 1,1 2,2 0,2 1,1", false},
      {"edge running along another", "0,0 3,0 3,1 2,0 1,0 0,1", true},
      {"small loop far along the ring", "0,0 10,0 10,10 5,10 5.2,9.9 5.2,10.1 4,10 0,10", true},
  };
  for (const Case& c : cases) EXPECT_EQ(import::CrossesItself(R(c.ring)), c.crosses) << c.name;
}

TEST(RingShape, CrossingFoundInALongRing) {
  // A circle of 20 000 vertices with two neighbouring vertices swapped far
  // along it: the bucketed test still finds the one crossing.
  Ring r;
  for (int k = 0; k < 20000; ++k) {
    const double a = k * 2 * 3.141592653589793 / 20000;
    r.push_back({std::cos(a), std::sin(a)});
  }
  EXPECT_FALSE(import::CrossesItself(r));
  std::swap(r[12345], r[12346]);
  EXPECT_TRUE(import::CrossesItself(r));
}

TEST(RingShape, OpenRingDropsRepeatsAndTheClosingPosition) {
  EXPECT_EQ(import::OpenRing(R("0,0 1,0 1,0 1,1 0,0 0,0")), R("0,0 1,0 1,1"));
}

TEST(RingShape, ClipToBoxKeepsTheAreaInsideTheBox) {
  const import::Box box{0, 0, 10, 10};
  struct Case {
    const char* name;
    const char* ring;
    double area;  // of the part inside the box
  };
  const Case cases[] = {
      {"inside", "1,1 2,1 2,2 1,2", 1},
      {"across the east edge", "8,1 12,1 12,3 8,3", 4},
      {"over a corner", "8,8 12,8 12,12 8,12", 4},
      {"round the box", "-1,-1 11,-1 11,11 -1,11", 100},
      {"outside", "20,20 21,20 21,21", 0},
      // A U whose two arms reach over the north edge: one ring joined
      // along the edge, the joint enclosing nothing.
      {"arms over the north edge", "1,5 6,5 6,12 5,12 5,6 2,6 2,12 1,12", 5 + 4 + 4},
  };
  for (const Case& c : cases) {
    const Ring clipped = import::ClipToBox(R(c.ring), box);
    EXPECT_NEAR(std::fabs(Area(clipped)), c.area, 1e-9) << c.name;
    for (const LonLat& p : clipped) {
      EXPECT_GE(p.lon, box.west) << c.name;
      EXPECT_LE(p.lon, box.east) << c.name;
      EXPECT_GE(p.lat, box.south) << c.name;
      EXPECT_LE(p.lat, box.north) << c.name;
    }
  }
}

TEST(RingShape, SimplifyDropsOnlyVerticesNearTheLine) {
  // Metres per degree of 1 and 2: offsets in the text are metres east
  // and half metres north.
  const Ring wiggly = R("0,0 50,0.4 100,-0.4 150,0.3 200,0 200,100 0,100");
  Ring r = wiggly;
  import::Simplify(r, 1, 1, 1);
  EXPECT_EQ(r, R("0,0 200,0 200,100 0,100"));
  // At 2 m per degree north every wiggle lies beyond 0.7 m of its chord.
  r = wiggly;
  import::Simplify(r, 0.7, 1, 2);
  EXPECT_EQ(r, wiggly);
}

std::vector<import::Offset> O(std::initializer_list<std::pair<long, long>> points) {
  std::vector<import::Offset> v;
  for (const auto& [x, y] : points) v.push_back({x, y});
  return v;
}

TEST(PlacedRing, TidyDropsRepeatsCollinearPointsAndSpikesAllRound) {
  struct Case {
    const char* name;
    std::vector<import::Offset> ring, tidy;
  };
  const std::vector<Case> cases{
      {"plain", O({{0, 0}, {10, 0}, {10, 10}}), O({{0, 0}, {10, 0}, {10, 10}})},
      {"repeats", O({{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 0}}), O({{0, 0}, {10, 0}, {10, 10}})},
      {"collinear", O({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 5}}), O({{0, 0}, {10, 0}, {10, 10}})},
      {"spike", O({{0, 0}, {10, 0}, {20, 0}, {10, 0}, {10, 10}}), O({{0, 0}, {10, 0}, {10, 10}})},
      {"first point collinear", O({{5, 0}, {10, 0}, {10, 10}, {0, 0}}), O({{10, 0}, {10, 10}, {0, 0}})},
      {"all on a line", O({{0, 0}, {5, 5}, {10, 10}}), O({})},
  };
  for (const Case& c : cases) {
    std::vector<import::Offset> ring = c.ring;
    import::Tidy(ring);
    EXPECT_EQ(ring, c.tidy) << c.name;
  }
}

TEST(PlacedRing, ToolReadsTheOffsetsBackWithinATenthOfAMetre) {
  GridConstants grid;
  CellBook book;
  SetStartingValues(grid, book);
  // Rings up to 3 000 km across, at the equator, in the north and south.
  const Ring rings[] = {R("-10,-10 10,-10 10,10 -10,10"), R("8.5,47.5 8.52,47.5 8.51,47.52"),
                        R("-70,-50 -60,-55 -65,-45"), R("160,60 179.9,60 170,70")};
  for (const Ring& ring : rings) {
    const import::PlacedRing placed = import::PlaceRing(ring, grid);
    ASSERT_EQ(placed.points.size(), ring.size());
    // As the tool reads the RefPoint and then each vertex's text.
    const double lat = ReadPositionToken(placed.lat_token, 'n', 's');
    const double lon = ReadPositionToken(placed.lon_token, 'e', 'w');
    const double per_lon = MetPerDegLonAt(grid, lat);
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const float x = static_cast<float>(ReadNumber(import::MetresText(placed.points[k].east)));
      const float y = static_cast<float>(ReadNumber(import::MetresText(placed.points[k].north)));
      const double back_lon = static_cast<double>(x) / per_lon + lon;
      const double back_lat = static_cast<double>(y) / grid.MetPerDegLat + lat;
      EXPECT_LE(std::fabs(back_lon - ring[k].lon) * per_lon, 0.1) << placed.lon_token << " vertex " << k;
      EXPECT_LE(std::fabs(back_lat - ring[k].lat) * grid.MetPerDegLat, 0.1) << placed.lat_token;
    }
  }
}

TEST(PlacedRing, MetresText) {
  EXPECT_EQ(import::MetresText(0), "0.00");
  EXPECT_EQ(import::MetresText(5), "0.05");
  EXPECT_EQ(import::MetresText(-5), "-0.05");
  EXPECT_EQ(import::MetresText(-215260), "-2152.60");
  EXPECT_EQ(import::MetresText(123456789012), "1234567890.12");
}

TEST(ImportKinds, KindPropertyValues) {
  struct Case {
    const char* value;
    int land;  // 1 land, 0 water, -1 neither
  };
  const Case cases[] = {{"land", 1},  {"Island", 1},    {"grassland", 1}, {"water", 0},
                        {"Lake", 0},  {"North Sea", 0}, {"ocean", 0},     {"river", 0},
                        {"forest", -1}, {"", -1}};
  for (const Case& c : cases) {
    const auto got = import::LandFromKindValue(c.value);
    EXPECT_EQ(got ? static_cast<int>(*got) : -1, c.land) << c.value;
  }
}

// A stream that holds one good feature and then breaks off: the feature
// is handed over before the reader meets the fault, so features are never
// held until the end of the file.
TEST(GeoJsonReader, HandsEachFeatureOverWhenItEnds) {
  std::istringstream in(
      R"({"type":"FeatureCollection","features":[)"
      R"({"geometry":{"coordinates":[[[1,2],[3,2],[3,4],[1,2]]],"type":"Polygon"},"type":"Feature",)"
      R"("properties":{"nested":{"name":"not this"},"Name":"First"}},)"
      R"({"type":"Feature","geometry":{"type":"Polygon","coordinates":[[[1,2],)");
  std::vector<import::Feature> seen;
  EXPECT_THROW(import::ReadGeoJson(in, "in.geojson", {}, [&](import::Feature& f) { seen.push_back(f); }),
               std::exception);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "First");
  ASSERT_EQ(seen[0].polygons.size(), 1u);
  EXPECT_EQ(seen[0].polygons[0][0], R("1,2 3,2 3,4 1,2"));
}

}  // namespace
}  // namespace kav::test
