// Which areas an outline encloses without touching them.
#include "clip/enclosed_areas.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav {
namespace {

// An outline given in global area units, converted to degrees.
struct Outline {
  std::vector<double> lon, lat;
  Outline(std::initializer_list<std::pair<double, double>> pts) {
    for (auto [gx, gy] : pts) {
      lon.push_back(gx / 32 * 360 / 768 - 180);
      lat.push_back(90 - gy / 32 * 180 / 512);
    }
  }
};

std::vector<GlobalArea> Grid(long c0, long c1, long r0, long r1) {
  std::vector<GlobalArea> out;
  for (long r = r0; r <= r1; ++r)
    for (long c = c0; c <= c1; ++c) out.push_back({c, r});
  return out;
}

TEST(EnclosedAreas, RectangleGetsItsInnerAreasByRowThenColumn) {
  // 6 x 3 areas, borders through the middle of the outer areas.
  Outline o{{12010.5, 6020.5}, {12016.5, 6020.5}, {12016.5, 6023.5}, {12010.5, 6023.5}};
  EXPECT_EQ(EnclosedAreas(o.lon, o.lat, 1000, nullptr), Grid(12011, 12015, 6021, 6022));
}

TEST(EnclosedAreas, DirectionOfTravelDoesNotMatter) {
  Outline cw{{12010.5, 6020.5}, {12016.5, 6020.5}, {12016.5, 6023.5}, {12010.5, 6023.5}};
  Outline ccw{{12010.5, 6020.5}, {12010.5, 6023.5}, {12016.5, 6023.5}, {12016.5, 6020.5}};
  EXPECT_EQ(EnclosedAreas(cw.lon, cw.lat, 1000, nullptr),
            EnclosedAreas(ccw.lon, ccw.lat, 1000, nullptr));
}

TEST(EnclosedAreas, AreasTouchedOnlyAtABorderOrCornerAreCrossed) {
  // Borders exactly on area lines: the areas along them are touched.
  Outline o{{100, 200}, {105, 200}, {105, 204}, {100, 204}};
  EXPECT_EQ(EnclosedAreas(o.lon, o.lat, 1000, nullptr), Grid(101, 103, 201, 202));
}

TEST(EnclosedAreas, SmallOutlinesAndOpenLinesGetNothing) {
  Outline inside_one{{100.2, 200.2}, {100.8, 200.2}, {100.5, 200.8}};
  EXPECT_TRUE(EnclosedAreas(inside_one.lon, inside_one.lat, 1000, nullptr).empty());
  Outline crossing_no_whole{{100.5, 200.5}, {102.5, 200.5}, {101.5, 201.7}};
  EXPECT_TRUE(EnclosedAreas(crossing_no_whole.lon, crossing_no_whole.lat, 1000, nullptr).empty());
  Outline two{{100, 200}, {110, 210}};
  EXPECT_TRUE(EnclosedAreas(two.lon, two.lat, 1000, nullptr).empty());
}

TEST(EnclosedAreas, DiamondKeepsItsInsideAndCrossedRing) {
  Outline d{{5010, 3000}, {5020, 3010}, {5010, 3020}, {5000, 3010}};
  auto areas = EnclosedAreas(d.lon, d.lat, 100000, nullptr);
  ASSERT_FALSE(areas.empty());
  for (const GlobalArea& a : areas) {
    // The centre is inside the diamond, and the whole square is too.
    double cx = a.col + 0.5 - 5010, cy = a.row + 0.5 - 3010;
    EXPECT_LT(std::abs(cx) + std::abs(cy), 10) << a.col << "," << a.row;
    double far = std::abs(cx) + 0.5 + std::abs(cy) + 0.5;
    EXPECT_LT(far, 10 + 1e-9) << a.col << "," << a.row;
  }
  // Row 3010, the widest: centres 5001..5018 are inside, but the lower edges
  // pass through the lattice points (5001, 3011) and (5019, 3011), corners
  // of the squares 5001 and 5018, so those two are touched.
  long in_row = 0;
  for (const GlobalArea& a : areas) in_row += a.row == 3010;
  EXPECT_EQ(in_row, 16);
}

TEST(EnclosedAreas, StopsAtTheCap) {
  Outline o{{0.5, 0.5}, {100.5, 0.5}, {100.5, 100.5}, {0.5, 100.5}};
  bool capped = false;
  auto areas = EnclosedAreas(o.lon, o.lat, 50, &capped);
  EXPECT_TRUE(capped);
  EXPECT_EQ(areas.size(), 50u);
  EnclosedAreas(o.lon, o.lat, 100000, &capped);
  EXPECT_FALSE(capped);
}

}  // namespace
}  // namespace kav
