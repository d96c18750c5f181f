// The benchmark input generator: exact size, the statement layout the tool
// reads, stable bytes for a seed, and polygons that cross areas and cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scasm_gen.h"

namespace {

using kavbench::GenOptions;
using kavbench::GenSummary;

struct Block {
  std::string kind, refpoint;
  double scale = 0, lat = 0, lon = 0;
  std::vector<std::pair<double, double>> points;  // metres, scale applied
};

std::string Generate(const GenOptions& opt, GenSummary* sum = nullptr) {
  std::ostringstream out;
  GenSummary s = kavbench::GenerateScasm(opt, out);
  if (sum) *sum = std::move(s);
  return out.str();
}

// One position token: hemisphere letter, then degrees[:minutes[:seconds]].
double Degrees(const std::string& token) {
  const double sign = token[0] == 'S' || token[0] == 'W' ? -1.0 : 1.0;
  double value = 0, unit = 1;
  std::stringstream parts(token.substr(1));
  for (std::string part; std::getline(parts, part, ':'); unit *= 60) value += std::stod(part) / unit;
  return sign * value;
}

// Reads the generated text back block by block, failing the test on any
// line that is out of place.
std::vector<Block> ParseBlocks(const std::string& text) {
  static const std::regex kind(R"(; (poly|Poly) .*)");
  static const std::regex refpoint(
      R"(RefPoint\( rel :b\d+ (\d+\.\d+) ([NS][0-9:.]+) ([EW][0-9:.]+) e= \d+(\.\d+)? \))");
  static const std::regex point(R"(  (-?\d+(?:\.\d)?) 0 (-?\d+(?:\.\d)?))");
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  std::vector<Block> blocks;
  std::smatch m;
  EXPECT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("; benchmark scenery, ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "");
  for (std::size_t i = 2; i < lines.size();) {
    Block b;
    b.kind = lines[i++];
    EXPECT_TRUE(std::regex_match(b.kind, kind)) << b.kind;
    b.refpoint = i < lines.size() ? lines[i++] : "";
    if (!std::regex_match(b.refpoint, m, refpoint)) {
      ADD_FAILURE() << "line " << i << ": " << b.refpoint;
      return blocks;
    }
    b.scale = std::stod(m[1]);
    b.lat = Degrees(m[2]);
    b.lon = Degrees(m[3]);
    EXPECT_EQ(i < lines.size() ? lines[i++] : "", "Points( 1");
    while (i < lines.size() && std::regex_match(lines[i], m, point))
      b.points.emplace_back(std::stod(m[1]) * b.scale, std::stod(m[2]) * b.scale), ++i;
    EXPECT_EQ(i < lines.size() ? lines[i++] : "", ")") << "line " << i;
    EXPECT_EQ(i < lines.size() ? lines[i++] : "", "") << "line " << i;
    blocks.push_back(std::move(b));
  }
  return blocks;
}

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// Cell column and row of a point given in metres from a position, on the
// 768 x 512 grid, and the area column and row on the 32 times finer one.
std::pair<long, long> GridIndex(double lat, double lon, double x, double y, double per_cell) {
  const double plat = lat + y / 111130.55555555556;
  const double plon = lon + x / (111319.44444444444 * std::cos(kavbench::kPi * lat / 180.0));
  return {static_cast<long>(std::floor((plon + 180.0) * 768.0 / 360.0 * per_cell)),
          static_cast<long>(std::floor((90.0 - plat) * 512.0 / 180.0 * per_cell))};
}

TEST(ScasmGenerator, WritesExactlyTheRequestedVerticesInTheStatementLayout) {
  struct Case {
    long vertices;
    std::uint64_t seed;
  };
  for (const Case c : {Case{3, 1}, Case{7, 2}, Case{200, 3}, Case{205, 4}, Case{406, 5},
                       Case{12345, 6}}) {
    SCOPED_TRACE(c.vertices);
    GenOptions opt;
    opt.vertices = c.vertices;
    opt.seed = c.seed;
    GenSummary sum;
    const std::vector<Block> blocks = ParseBlocks(Generate(opt, &sum));
    ASSERT_EQ(blocks.size(), sum.polygons.size());
    long total = 0;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const long n = static_cast<long>(blocks[k].points.size());
      EXPECT_EQ(n, sum.polygons[k].vertices);
      EXPECT_LE(n, kavbench::kMaxPolygonVertices);
      EXPECT_GE(n, std::min(c.vertices, static_cast<long>(kavbench::kMinPolygonVertices)));
      total += n;
    }
    EXPECT_EQ(total, c.vertices);
    EXPECT_EQ(sum.vertices, c.vertices);
  }
}

TEST(ScasmGenerator, SameSeedAndSizeGiveTheSameBytesOnEveryPlatform) {
  GenOptions opt;
  opt.vertices = 20000;
  const std::string first = Generate(opt);
  EXPECT_EQ(Generate(opt), first);
  // Pinned: the conversion checksum test converts this generator's output,
  // so a change here must be deliberate and renew that checksum too.
  EXPECT_EQ(Fnv1a(first), 0x1133053697cc0ac5ull) << std::hex << Fnv1a(first);

  GenOptions other = opt;
  other.seed = 2;
  EXPECT_NE(Generate(other), first);
  GenOptions larger = opt;
  larger.vertices = 20001;
  EXPECT_NE(Generate(larger), first);
}

TEST(ScasmGenerator, RefPointTextsAndPolygonsMatchWhatWasDrawn) {
  GenOptions opt;
  opt.vertices = 30000;
  opt.seed = 11;
  GenSummary sum;
  const std::vector<Block> blocks = ParseBlocks(Generate(opt, &sum));
  ASSERT_EQ(blocks.size(), sum.polygons.size());
  std::set<int> colons_seen;
  std::set<double> scales_seen;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const Block& b = blocks[k];
    const kavbench::PolygonInfo& info = sum.polygons[k];
    SCOPED_TRACE(b.refpoint);
    // The position text reads back as the position the polygon was drawn at.
    EXPECT_NEAR(b.lat, info.lat, 1e-9);
    EXPECT_NEAR(b.lon, info.lon, 1e-9);
    EXPECT_EQ(b.scale, info.scale);
    colons_seen.insert(static_cast<int>(std::count(b.refpoint.begin(), b.refpoint.end(), ':')));
    scales_seen.insert(b.scale);
    // Star-shaped: seen from the centre, every step turns the same way and
    // all steps together make exactly one turn, so the outline is simple.
    double total_turn = 0;
    int sign = 0;
    const std::size_t n = b.points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto [x0, y0] = b.points[i];
      const auto [x1, y1] = b.points[(i + 1) % n];
      const double a0 = std::atan2(y0 - info.centre_y, x0 - info.centre_x);
      const double a1 = std::atan2(y1 - info.centre_y, x1 - info.centre_x);
      double step = a1 - a0;
      if (step > kavbench::kPi) step -= kavbench::kTwoPi;
      if (step < -kavbench::kPi) step += kavbench::kTwoPi;
      const int s = step > 0 ? 1 : -1;
      if (sign == 0) sign = s;
      EXPECT_EQ(s, sign) << "vertex " << i + 1;
      total_turn += step;
    }
    EXPECT_NEAR(std::fabs(total_turn), kavbench::kTwoPi, 1e-6);
  }
  // All three position forms (decimal degrees, degrees:minutes, with
  // seconds: 1 colon for the label plus 0, 2 or 4) and the scales occur.
  EXPECT_EQ(colons_seen, (std::set<int>{1, 3, 5}));
  EXPECT_EQ(scales_seen, (std::set<double>{0.5, 1.0, 2.0}));
}

TEST(ScasmGenerator, PolygonsRangeInSizeAndCrossAreasAndCells) {
  GenOptions opt;
  opt.vertices = 100000;
  GenSummary sum;
  const std::vector<Block> blocks = ParseBlocks(Generate(opt, &sum));
  double smallest = 1e9, largest = 0;
  int across_areas = 0, across_cells = 0;
  std::set<std::pair<long, long>> cells;
  for (const Block& b : blocks) {
    double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
    std::set<std::pair<long, long>> own_areas, own_cells;
    for (const auto& [x, y] : b.points) {
      min_x = std::min(min_x, x), max_x = std::max(max_x, x);
      min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      own_areas.insert(GridIndex(b.lat, b.lon, x, y, 32));
      own_cells.insert(GridIndex(b.lat, b.lon, x, y, 1));
    }
    const double extent = std::max(max_x - min_x, max_y - min_y);
    smallest = std::min(smallest, extent);
    largest = std::max(largest, extent);
    across_areas += own_areas.size() > 1;
    across_cells += own_cells.size() > 1;
    cells.insert(own_cells.begin(), own_cells.end());
  }
  const int polygons = static_cast<int>(blocks.size());
  EXPECT_LT(smallest, 600.0);
  EXPECT_GT(largest, 20000.0);
  EXPECT_GT(across_areas, polygons * 9 / 10);
  EXPECT_GT(across_cells, polygons / 10);
  // 7 x 5 degrees near 47 N hold about 15 x 14 cells.
  EXPECT_GT(cells.size(), 150u);
}

TEST(ScasmGenerator, RegionGrowsWithTheSizeUnlessGiven) {
  GenOptions small, large, fixed;
  small.vertices = 10000;
  large.vertices = 1000000;
  fixed.vertices = 1000000;
  fixed.span_lon = 2.0;
  fixed.span_lat = 1.0;
  std::ostringstream sink;
  const GenSummary s = kavbench::GenerateScasm(small, sink);
  // Ten times the span on each axis for a hundred times the vertices keeps
  // the polygons per cell the same.
  EXPECT_NEAR(kavbench::GenerateScasm(large, sink).span_lon, 10 * s.span_lon, 1e-9);
  const GenSummary f = kavbench::GenerateScasm(fixed, sink);
  EXPECT_EQ(f.span_lon, 2.0);
  for (const kavbench::PolygonInfo& p : f.polygons) {
    EXPECT_LE(std::fabs(p.lon - fixed.centre_lon), 1.0 + 1e-6);
    EXPECT_LE(std::fabs(p.lat - fixed.centre_lat), 0.5 + 1e-6);
  }
}

}  // namespace
