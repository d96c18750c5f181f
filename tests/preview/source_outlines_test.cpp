#include "preview/source_outlines.h"

#include <gtest/gtest.h>

#include <numbers>
#include <cmath>

#include "preview/preview_error.h"
#include "test_support.h"

namespace kav::preview {
namespace {

TEST(SourceOutlines, TracesTheSampleLakeAroundItsReferencePoint) {
  const SourceTrace trace = TraceSourceOutlines(std::string(KAVELOR_EXAMPLES) + "/lake.sca");
  ASSERT_EQ(trace.outlines.size(), 1u);
  EXPECT_TRUE(trace.warnings.empty());
  const SourceOutline& lake = trace.outlines[0];
  // The line of its first point, where the point list starts the outline.
  EXPECT_EQ(lake.line, 5);

  // The five points in metres east and north of 47.5 N, 8.5 E at scale 1,
  // closed by the first one again.
  const double metres[][2] = {{-300, -200}, {250, -260}, {380, 150}, {-120, 320}, {-350, 60},
                              {-300, -200}};
  const double per_deg_lon = std::cos(47.5 * std::numbers::pi / 180) * 20037500.0 / 180;
  const double per_deg_lat = 20003500.0 / 180;
  ASSERT_EQ(lake.points.size(), std::size(metres));
  for (std::size_t k = 0; k < std::size(metres); ++k) {
    SCOPED_TRACE(k);
    // Within a centimetre on the ground.
    EXPECT_NEAR(lake.points[k].lon, 8.5 + metres[k][0] / per_deg_lon, 1e-7);
    EXPECT_NEAR(lake.points[k].lat, 47.5 + metres[k][1] / per_deg_lat, 1e-7);
  }
}

TEST(SourceOutlines, EveryOutlineOfTheSourceIsCollectedAndWarningsPassOn) {
  test::ScratchDir dir;
  dir.Write("two.sca",
            "RefPoint( rel :a 2.0 N10:00:00 W20:00:00 )\r\n"
            "RoadCont( 5 0 5 )\r\n"
            "RoadStart( 12 0 0 0 )\r\n"
            "RoadCont( 100 0 0 )\r\n"
            "RoadCont( 100 0 100 )\r\n"
            "RefPoint( rel :b 1.0 S10:00:00 E20:00:00 )\r\n"
            "RRStart( 3 12 0 0 0 )\r\n"
            "RoadCont( 0 0 -50 )\r\n"
            "RoadCont( 50 0 -50 )\r\n");
  const SourceTrace trace = TraceSourceOutlines(dir.path() / "two.sca");
  ASSERT_EQ(trace.outlines.size(), 2u);
  EXPECT_EQ(trace.outlines[0].line, 3);
  EXPECT_EQ(trace.outlines[1].line, 7);
  ASSERT_EQ(trace.outlines[0].points.size(), 3u);
  ASSERT_EQ(trace.outlines[1].points.size(), 3u);
  // Scale 2 doubles the 100 m.
  const GeoPoint& north_east = trace.outlines[0].points[2];
  EXPECT_NEAR(north_east.lat, 10 + 200 / (20003500.0 / 180), 1e-7);
  EXPECT_GT(north_east.lon, -20);
  EXPECT_EQ(trace.outlines[1].points[0].lon, 20);
  EXPECT_EQ(trace.outlines[1].points[0].lat, -10);
  EXPECT_LT(trace.outlines[1].points[2].lat, -10);
  // The stray continuation before any start is reported, with its line.
  ASSERT_EQ(trace.warnings.size(), 1u);
  EXPECT_NE(trace.warnings[0].find("two.sca:2:"), std::string::npos) << trace.warnings[0];
}

TEST(SourceOutlines, AFailedConversionIsReported) {
  test::ScratchDir dir;
  EXPECT_THROW(TraceSourceOutlines(dir.path() / "none.sca"), PreviewError);
  EXPECT_THROW(TraceSourceOutlines(dir.path()), PreviewError);
}

}  // namespace
}  // namespace kav::preview
