#include "outline/grid.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

struct Located {
  float xp, yp, xc, yc, ax, ay;
};

Located Locate(double lon, double lat) {
  Located r{};
  LocateVertex(lon, lat, r.xp, r.yp, r.xc, r.yc, r.ax, r.ay);
  return r;
}

// One area is 15/1024 degrees of longitude wide, so these borders are exact.
constexpr double kAreaLon = 15.0 / 1024;
constexpr double kAreaLat = 45.0 / 4096;

TEST(LocateVertex, PlacesPositionsOnCellAreaAndPoint) {
  struct Case {
    double lon, lat;
    Located want;
  } cases[] = {
      {8.51, 50.02, {242, 17, 402, 113, 4, 23}},
      // 16 deg 44.38' N, 169 deg 2.11' W.
      {-169.0351667, 16.7396667, {135, 81, 23, 208, 12, 12}},
      {-180, 0, {0, 0, 0, 256, 0, 0}},
      // Nothing is wrapped or clamped at the antimeridian or the poles.
      {180, 0, {0, 0, 768, 256, 0, 0}},
      {0, 90, {0, 0, 384, 0, 0, 0}},
      {0, -90, {0, 0, 384, 512, 0, 0}},
      // On an area border: the area to the east, point 0.
      {3 * kAreaLon, 0, {0, 0, 384, 256, 3, 0}},
      // A hair west of it: the area to the west, and 254, never 255.
      {3 * kAreaLon - 1e-12, 0, {254, 0, 384, 256, 2, 0}},
      // A hair north of the equator: the row north of it, last point row.
      {0, 1e-12, {0, 254, 384, 255, 0, 31}},
      // Just south of an area's northern border: floor, not truncation, keeps point 0.
      {-3 * kAreaLon, -kAreaLat, {0, 0, 383, 256, 29, 1}},
  };
  for (const Case& c : cases) {
    Located got = Locate(c.lon, c.lat);
    SCOPED_TRACE(testing::Message() << "lon " << c.lon << " lat " << c.lat);
    EXPECT_EQ(got.xp, c.want.xp);
    EXPECT_EQ(got.yp, c.want.yp);
    EXPECT_EQ(got.xc, c.want.xc);
    EXPECT_EQ(got.yc, c.want.yc);
    EXPECT_EQ(got.ax, c.want.ax);
    EXPECT_EQ(got.ay, c.want.ay);
  }
}

TEST(PointInArea, MeasuresAgainstAnotherArea) {
  struct Case {
    double lon, lat;
    float cell_x, cell_y, area_x, area_y;
    float want_x, want_y;
  } cases[] = {
      // The worked example: one area east of the position's own area.
      {8.51, 50.02, 402, 113, 5, 23, -13, 17},
      {8.51, 50.02, 402, 113, 4, 23, 242, 17},
      // A hair west of the area's western edge is -1, not 0.
      {3 * kAreaLon - 1e-9, 0, 384, 256, 3, 0, -1, 0},
      // One whole cell further east, same area column: 32 x 255.
      {3 * kAreaLon + 0.46875, 0, 384, 256, 3, 0, 8160, 0},
      // One area further south: 255, the first point of the next area.
      {0, -kAreaLat, 384, 256, 0, 0, 0, 255},
      // North of the reference area: negative y.
      {0, kAreaLat / 2, 384, 256, 0, 0, 0, -128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lon " << c.lon << " lat " << c.lat);
    float x = 0, y = 0;
    PointInArea(c.lon, c.lat, x, y, c.cell_x, c.cell_y, c.area_x, c.area_y);
    EXPECT_EQ(x, c.want_x);
    EXPECT_EQ(y, c.want_y);
  }
}

TEST(PointInArea, AgreesWithLocateVertexInsideTheArea) {
  for (double lon = -179.9; lon < 180; lon += 7.31) {
    for (double lat = -89.7; lat < 90; lat += 5.17) {
      Located at = Locate(lon, lat);
      float x = 0, y = 0;
      PointInArea(lon, lat, x, y, at.xc, at.yc, at.ax, at.ay);
      EXPECT_EQ(x, at.xp) << lon << " " << lat;
      EXPECT_EQ(y, at.yp) << lon << " " << lat;
      EXPECT_GE(at.xp, 0);
      EXPECT_LE(at.xp, 254);
      EXPECT_GE(at.yp, 0);
      EXPECT_LE(at.yp, 254);
    }
  }
}

}  // namespace
}  // namespace kav
