// The preview of whole conversions: the tool converts a source, the preview
// draws its output, and every pixel of the picture must show what the source
// outlines say lies there. Gaps or overlaps where the pieces of an outline
// meet at area and cell borders show up as pixels of the wrong colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "preview/output_file.h"
#include "preview/png_image.h"
#include "preview/ring_geometry.h"
#include "preview/source_outlines.h"
#include "preview/svg_picture.h"
#include "map_colours.h"
#include "test_support.h"

namespace kav::preview {
namespace {

bool HaveRenderer() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

using test::DistanceToRing;
using test::Inside;
using test::Px;


// Converts source in a scratch folder, draws the output and compares every
// few pixels with the source outlines: outside the first outline background,
// inside it water, inside the second (an island) land.
void ExpectPictureFollowsSource(const std::string& source_path) {
  if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert not found";
  test::ScratchDir dir;
  const std::string source = test::ReadFile(source_path);
  const test::RunResult run = test::RunConversion(dir, source);
  ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.diagnostics);

  const LwmFile file = ReadOutputFile(dir.path() / "OUTPUT.ASM");
  EXPECT_EQ(OutsideVertexWarnings(file, "OUTPUT.ASM", 5), std::vector<std::string>{});
  const SourceTrace trace = TraceSourceOutlines(dir.path() / "in.sca");
  ASSERT_GE(trace.outlines.size(), 1u);
  PictureInput in;
  in.file = &file;
  in.longest_side = 900;
  const MapFrame f = FrameFor(in);
  dir.Write("p.svg", RenderSvg(in));
  ASSERT_EQ(std::system(("rsvg-convert -o '" + (dir.path() / "p.png").string() + "' '" +
                         (dir.path() / "p.svg").string() + "'")
                            .c_str()),
            0);
  const test::PngImage img = test::DecodePng(dir.Read("p.png"));

  std::vector<std::vector<Px>> rings;
  for (const SourceOutline& o : trace.outlines) {
    std::vector<Px> r;
    for (const GeoPoint& g : o.points) r.push_back({f.X(g.lon), f.Y(g.lat)});
    rings.push_back(r);
  }
  // Grid lines and cell labels are drawn over the map; their pixels are left out.
  const double cell_w = 360.0 / 768, cell_h = 180.0 / 512;
  auto near_grid = [&](Px p) {
    const double lon = f.West() + (p.x - f.Margin()) / (f.X(1) - f.X(0));
    const double lat = f.North() - (p.y - f.Margin()) / (f.Y(0) - f.Y(1));
    auto off = [](double v, double step, double px_per_deg) {
      const double u = v / step;
      return std::abs(u - std::round(u)) * step * px_per_deg;
    };
    const double pxx = f.X(1) - f.X(0), pxy = f.Y(0) - f.Y(1);
    return off(lon + 180, cell_w, pxx) < 3 || off(90 - lat, cell_h, pxy) < 3 ||
           off(lon + 180, cell_w / 32, pxx) < 1.5 || off(90 - lat, cell_h / 32, pxy) < 1.5;
  };
  auto in_label = [&](Px p) {
    const double lon = f.West() + (p.x - f.Margin()) / (f.X(1) - f.X(0));
    const double lat = f.North() - (p.y - f.Margin()) / (f.Y(0) - f.Y(1));
    const double west = std::max(f.West(), std::floor((lon + 180) / cell_w) * cell_w - 180);
    const double north = std::min(f.North(), 90 - std::floor((90 - lat) / cell_h) * cell_h);
    return p.x - f.X(west) < 120 && p.y - f.Y(north) < 24;
  };

  int checked = 0, wrong = 0;
  for (double y = f.Margin() + 2.5; y < f.Margin() + f.MapHeight() - 2; y += 3) {
    for (double x = f.Margin() + 2.5; x < f.Margin() + f.MapWidth() - 2; x += 3) {
      const Px p{x, y};
      bool near = near_grid(p) || in_label(p);
      for (const auto& r : rings) near = near || DistanceToRing(r, p) < 2.5;
      if (near) continue;
      Seen want = Seen::kBackground;
      if (Inside(rings[0], p)) want = Seen::kWater;
      if (rings.size() > 1 && Inside(rings[1], p)) want = Seen::kLand;
      const Seen seen = Classify(img.At(static_cast<int>(x), static_cast<int>(y)));
      ++checked;
      if (seen != want && ++wrong <= 10)
        ADD_FAILURE() << "pixel " << x << ", " << y << " shows " << Name(seen) << ", the source "
                      << "says " << Name(want);
    }
  }
  EXPECT_GT(checked, 10000);
  EXPECT_EQ(wrong, 0) << "of " << checked << " pixels checked";
}

TEST(ConversionPicture, SampleLakeIsDrawnAsItsOutline) { 
  ExpectPictureFollowsSource(std::string(KAVELOR_EXAMPLES) + "/lake.sca");
}

// A lake over a cell corner with an island: the pieces in the areas the
// coast crosses close along the area border on the water side, so no
// background shows between the coast and the filled areas inside it.
TEST(ConversionPicture, LakeOverACellCornerWithAnIslandJoinsWithoutGaps) {
  ExpectPictureFollowsSource(std::string(KAVELOR_FIXTURES) + "/corner_lake.sca");
}

}  // namespace
}  // namespace kav::preview
