#include "preview/svg_picture.h"

#include <gtest/gtest.h>

#include <numbers>
#include <cmath>
#include <cstdlib>

#include "preview/grid_position.h"
#include "preview/png_image.h"
#include "preview/svg_text.h"
#include "test_support.h"

namespace kav::preview {
namespace {

const std::string kFixture = std::string(KAVELOR_FIXTURES) + "/two_cells.ASM";

bool HaveRenderer() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

// Renders svg with rsvg-convert and decodes the PNG; an empty image when the
// renderer refused the document.
test::PngImage Rasterise(const test::ScratchDir& dir, const std::string& svg) {
  dir.Write("picture.svg", svg);
  const std::string cmd = "rsvg-convert -o '" + (dir.path() / "picture.png").string() + "' '" +
                          (dir.path() / "picture.svg").string() + "' 2>'" +
                          (dir.path() / "rsvg.log").string() + "'";
  if (std::system(cmd.c_str()) != 0) {
    ADD_FAILURE() << "rsvg-convert failed: " << dir.Read("rsvg.log");
    return {};
  }
  return test::DecodePng(dir.Read("picture.png"));
}

::testing::AssertionResult HasColour(const test::PngImage& img, double x, double y, Rgb want) {
  const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
  if (px < 0 || py < 0 || px >= img.width || py >= img.height)
    return ::testing::AssertionFailure() << "pixel " << px << ", " << py << " outside the image";
  const test::Pixel p = img.At(px, py);
  if (std::abs(p.r - want.r) <= 2 && std::abs(p.g - want.g) <= 2 && std::abs(p.b - want.b) <= 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel " << px << ", " << py << " is " << int(p.r) << "," << int(p.g) << "," << int(p.b)
         << ", wanted " << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

struct Rendered {
  LwmFile file;
  PictureInput in;
  std::string svg;
};

// Fills r in place: its input points at its own file.
void RenderFixture(Rendered& r, const std::vector<SourceOutline>* outlines = nullptr) {
  r.file = ReadOutputFile(kFixture);
  r.in.file = &r.file;
  r.in.outlines = outlines;
  r.in.file_name = "two_cells.ASM";
  r.in.source_name = "two_cells.sca";
  r.svg = RenderSvg(r.in);
}

TEST(SvgPicture, RenderedPixelsShowWaterLandAndBackground) {
  if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert not found";
  test::ScratchDir dir;
  Rendered r;
  RenderFixture(r);
  const test::PngImage img = Rasterise(dir, r.svg);
  ASSERT_GT(img.width, 0);
  const MapFrame f = FrameFor(r.in);
  auto at = [&](int cell, int area_col, double x, double y, Rgb want) {
    const GeoPoint g = VertexPosition(cell, 120, area_col, 5, x, y);
    return HasColour(img, f.X(g.lon), f.Y(g.lat), want);
  };
  // Inside the water rectangle of area 31 and the one that goes on in the
  // next cell; inside the lake circle of area 1 of that cell.
  EXPECT_TRUE(at(402, 31, 180, 120, kWater));
  EXPECT_TRUE(at(403, 0, 60, 120, kWater));
  EXPECT_TRUE(at(403, 1, 128, 128, kWater));
  // Inside the land triangle.
  EXPECT_TRUE(at(402, 30, 50, 50, kLand));
  // Outside every polygon: beside the rectangle, beyond the triangle's
  // long side, and south of the rectangle's eastern piece.
  EXPECT_TRUE(at(402, 31, 50, 120, kBackground));
  EXPECT_TRUE(at(402, 30, 160, 160, kBackground));
  EXPECT_TRUE(at(403, 0, 60, 240, kBackground));
  // Outside the circle but inside its area.
  EXPECT_TRUE(at(403, 1, 10, 10, kBackground));
}

TEST(SvgPicture, SourceOutlinesAreDrawnOnTop) {
  if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert not found";
  test::ScratchDir dir;
  // A line across the land triangle and on through empty ground.
  const GeoPoint a = VertexPosition(402, 120, 30, 5, 20, 60);
  const GeoPoint b = VertexPosition(402, 120, 31, 5, 60, 60);
  std::vector<SourceOutline> outlines{{{a, b}, 7}};
  Rendered r;
  RenderFixture(r, &outlines);
  const test::PngImage img = Rasterise(dir, r.svg);
  ASSERT_GT(img.width, 0);
  const MapFrame f = FrameFor(r.in);
  // The 1-pixel line covers at least half of one of the pixels it crosses,
  // so that pixel is clearly red, over land and over the background.
  auto reddish = [&](const GeoPoint& p) {
    const int x = static_cast<int>(f.X(p.lon));
    int best = -255;
    for (int dy = -1; dy <= 1; ++dy) {
      const test::Pixel px = img.At(x, static_cast<int>(f.Y(p.lat)) + dy);
      best = std::max(best, px.r - px.g);
    }
    return best;
  };
  EXPECT_GT(reddish(VertexPosition(402, 120, 30, 5, 40, 60)), 40);
  EXPECT_GT(reddish(VertexPosition(402, 120, 30, 5, 230, 60)), 40);
  EXPECT_NE(r.svg.find(": 1 outline<"), std::string::npos);
}

TEST(SvgPicture, FrameKeepsGroundProportionsAndScale) {
  // One area near 47.6 N is 1.10 km wide and 1.22 km high on the ground.
  LwmFile file = ReadOutputFile(kFixture);
  PictureInput in;
  in.file = &file;
  const MapFrame f = FrameFor(in);
  const GeoPoint nw = AreaCorner(402, 120, 31, 5), se = AreaCorner(402, 120, 32, 6);
  const double width_km = (f.X(se.lon) - f.X(nw.lon)) * f.KmPerPixel();
  const double height_km = (f.Y(se.lat) - f.Y(nw.lat)) * f.KmPerPixel();
  const double km_per_deg = 40075.0 / 360;
  EXPECT_NEAR(width_km, 360.0 / 768 / 32 * km_per_deg * std::cos(47.757 * std::numbers::pi / 180), 0.005);
  EXPECT_NEAR(height_km, 180.0 / 512 / 32 * km_per_deg, 0.015);
  // Every polygon lies inside the map.
  for (const LwmPolygon& p : file.polygons)
    for (const GeoPoint& v : p.vertices) {
      EXPECT_GT(f.X(v.lon), f.Margin());
      EXPECT_LT(f.X(v.lon), f.Margin() + f.MapWidth());
      EXPECT_GT(f.Y(v.lat), f.Margin());
      EXPECT_LT(f.Y(v.lat), f.Margin() + f.MapHeight());
    }
}

TEST(SvgPicture, LabelsEveryVisibleCellAndCarriesLegendAndScale) {
  Rendered r;
  RenderFixture(r);
  EXPECT_NE(r.svg.find(">cell 402, 120<"), std::string::npos);
  EXPECT_NE(r.svg.find(">cell 403, 120<"), std::string::npos);
  EXPECT_NE(r.svg.find(">water<"), std::string::npos);
  EXPECT_NE(r.svg.find(">land<"), std::string::npos);
  EXPECT_NE(r.svg.find(" km<"), std::string::npos);
  EXPECT_NE(r.svg.find("4 polygons (3 water, 1 land) in 3 cells"), std::string::npos);
  EXPECT_EQ(r.svg.find("source outline"), std::string::npos);
}

TEST(SvgPicture, AnEmptyOutputSaysSo) {
  LwmFile empty;
  PictureInput in;
  in.file = &empty;
  EXPECT_NE(RenderSvg(in).find(">no cells and no polygon records to draw<"), std::string::npos);
  Rendered r;
  RenderFixture(r);
  EXPECT_EQ(r.svg.find("no polygon records"), std::string::npos);
}

TEST(SvgText, MakesAnyBytesValidXml) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a&b<c>\"d\"", "a&amp;b&lt;c&gt;&quot;d&quot;"},
      {"Z\xc3\xbcrich", "Z\xc3\xbcrich"},          // UTF-8 stays
      {"Z\xfcrich", "Z&#xFC;rich"},                // Latin-1 becomes a reference
      {"tab\there\x01", "tab\there?"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlText(c.in), c.out) << c.in;
}

TEST(SvgPicture, NamesWithMarkupAndOddBytesStillRender) {
  if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert not found";
  test::ScratchDir dir;
  LwmFile file = ReadOutputFile(kFixture);
  PictureInput in;
  in.file = &file;
  in.file_name = "a&b<c>\xe9.ASM";
  const test::PngImage img = Rasterise(dir, RenderSvg(in));
  EXPECT_GT(img.width, 0);
}

}  // namespace
}  // namespace kav::preview
