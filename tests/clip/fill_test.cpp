// Areas that an outline encloses without touching them get a full-square
// record of the outline's kind; nothing else changes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "clip/clip_support.h"
#include "output_invariants.h"
#include "test_support.h"

namespace kav::test {
namespace {

struct Metres {
  double x, y;
};

// A reference point and an outline around it, in metres east and north.
struct Polygon {
  std::string kind;
  double lat, lon;  // of the reference point, degrees
  std::vector<Metres> pts;

  std::string Scasm() const {
    std::ostringstream o;
    o.precision(12);
    o << kind << "\n";
    o << "RefPoint( rel :p 1.0 N" << lat << " E" << lon << " e= 400 )\n";
    o << "Points( 1\n";
    for (const Metres& p : pts) o << "  " << p.x << " 0 " << p.y << "\n";
    o << ")\n";
    return o.str();
  }
  // The vertices in global area units, as the tool traces them.
  std::vector<std::pair<double, double>> Global() const {
    const double met_per_deg_lon =
        std::cos(static_cast<double>(3.1415927f) * lat / 180) * (20037500.0 / 180);
    std::vector<std::pair<double, double>> g;
    for (const Metres& p : pts) {
      double lo = static_cast<float>(p.x) / met_per_deg_lon + lon;
      double la = static_cast<float>(p.y) / (20003500.0 / 180) + lat;
      g.push_back({(lo * 768 + 138240) / 360 * 32, (90 - la) * 512 / 180 * 32});
    }
    return g;
  }
};

using Area = std::pair<long, long>;  // global column, row

// Does the segment a-b have a point in the closed square of area (c, r)?
bool Touches(std::pair<double, double> a, std::pair<double, double> b, long c, long r) {
  double t0 = 0, t1 = 1;
  const double d[2] = {b.first - a.first, b.second - a.second};
  const double p0[2] = {a.first, a.second};
  const double lo[2] = {static_cast<double>(c), static_cast<double>(r)};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (p0[k] < lo[k] || p0[k] > lo[k] + 1) return false;
      continue;
    }
    double ta = (lo[k] - p0[k]) / d[k], tb = (lo[k] + 1 - p0[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

bool Inside(const std::vector<std::pair<double, double>>& g, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = g.size() - 1; i < g.size(); j = i++) {
    if ((g[i].second > y) != (g[j].second > y) &&
        x < (g[j].first - g[i].first) * (y - g[i].second) / (g[j].second - g[i].second) +
                g[i].first)
      in = !in;
  }
  return in;
}

// Areas enclosed and not touched, and areas touched, by brute force.
void Classify(const std::vector<std::pair<double, double>>& g, std::set<Area>& enclosed,
              std::set<Area>& touched) {
  double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
  for (auto [x, y] : g) {
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  for (long r = static_cast<long>(std::floor(y0)) - 1; r <= static_cast<long>(y1) + 1; ++r)
    for (long c = static_cast<long>(std::floor(x0)) - 1; c <= static_cast<long>(x1) + 1; ++c) {
      bool t = false;
      for (std::size_t i = 0; i < g.size() && !t; ++i) t = Touches(g[i], g[(i + 1) % g.size()], c, r);
      if (t) {
        touched.insert({c, r});
      } else if (Inside(g, c + 0.5, r + 0.5)) {
        enclosed.insert({c, r});
      }
    }
}

Area GlobalOf(const Record& rec) {
  return {static_cast<long>(rec.cell_x) * 32 + static_cast<long>(rec.area_x),
          static_cast<long>(rec.cell_y) * 32 + static_cast<long>(rec.area_y)};
}

bool FullSquare(const Record& rec) {
  return rec.points == Pts{{0, 0}, {255, 0}, {255, 255}, {0, 255}};
}

std::vector<Record> Convert(const std::string& input, bool fill = true) {
  ScratchDir dir;
  RunHooks hooks;
  hooks.fill_enclosed = fill;
  const RunResult r = RunConversion(dir, input, hooks);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.diagnostics.empty()) << r.diagnostics.front();
  const std::string out = dir.Read("OUTPUT.ASM");
  EXPECT_EQ(CheckOutputInvariants(out), std::vector<std::string>{});
  return OutputRecords(out);
}

std::map<Area, std::vector<Record>> ByArea(const std::vector<Record>& recs) {
  std::map<Area, std::vector<Record>> by;
  for (const Record& rec : recs) by[GlobalOf(rec)].push_back(rec);
  return by;
}

// The fills are the only new records: in every enclosed, untouched area the
// records of the clipping alone and then one full square of the outline's
// kind; in every other area exactly the records of the clipping alone.
void ExpectFilled(const std::vector<std::pair<double, double>>& g, const std::string& input,
                  const std::string& kind, std::size_t at_least) {
  std::set<Area> enclosed, touched;
  Classify(g, enclosed, touched);
  EXPECT_GE(enclosed.size(), at_least);
  auto with = ByArea(Convert(input, true));
  auto without = ByArea(Convert(input, false));
  for (const Area& a : enclosed) {
    ASSERT_FALSE(with[a].empty()) << "no fill in " << a.first << "," << a.second;
    const Record& fill = with[a].back();
    EXPECT_TRUE(FullSquare(fill)) << fill;
    EXPECT_EQ(fill.kind, kind);
    with[a].pop_back();
    if (with[a].empty()) with.erase(a);
  }
  EXPECT_EQ(with, without);
}

TEST(FillEnclosedAreas, RectangleOfSixByThreeKilometres) {
  Polygon p{"; poly water", 47.5, 8.5, {{-3000, -1500}, {3000, -1500}, {3000, 1500}, {-3000, 1500}}};
  ExpectFilled(p.Global(), p.Scasm(), "; poly water", 3);
}

TEST(FillEnclosedAreas, IrregularIsland) {
  // The fixture's points, read back the way the test builds its polygons.
  Polygon p{"; poly island land", 47.2, 9.0 + 40.0 / 60, {}};
  std::istringstream in(ReadFile(KAVELOR_FIXTURES "/fill_island.sca"));
  std::string line;
  while (std::getline(in, line)) {
    double x, z, y;
    if (std::istringstream(line) >> x >> z >> y) p.pts.push_back({x, y});
  }
  ASSERT_EQ(p.pts.size(), 48u);
  ExpectFilled(p.Global(), ReadFile(KAVELOR_FIXTURES "/fill_island.sca"), "; poly island land",
               50);
}

TEST(FillEnclosedAreas, OutlineEnclosingNoWholeAreaKeepsItsRecords) {
  ScratchDir dir;
  RunResult r = RunConversion(dir, ReadFile(KAVELOR_EXAMPLES "/lake.sca"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(dir.Read("OUTPUT.ASM"), ReadFile(KAVELOR_FIXTURES "/sample_lake.asm"));
}

TEST(FillEnclosedAreas, IslandAfterLakeComesLaterInEveryArea) {
  // Around 8.9 E the lake spans the border of cells 402 and 403.
  Polygon lake{"; poly water", 47.5, 8.9, {{-6000, -6000}, {6000, -6000}, {6000, 6000}, {-6000, 6000}}};
  Polygon isle{"; poly island land", 47.5, 8.9, {{-2000, -2000}, {2000, -2000}, {2000, 2000}, {-2000, 2000}}};
  auto recs = Convert(lake.Scasm() + isle.Scasm());
  std::set<float> cells;
  for (const Record& rec : recs) cells.insert(rec.cell_x);
  EXPECT_EQ(cells.size(), 2u);
  std::map<Area, std::vector<std::string>> kinds;  // in output order
  for (const Record& rec : recs) kinds[GlobalOf(rec)].push_back(rec.kind);
  int island_fills = 0;
  for (const Record& rec : recs) island_fills += rec.kind == isle.kind && FullSquare(rec);
  EXPECT_GE(island_fills, 4);
  for (const auto& [area, ks] : kinds) {
    bool seen_island = false;
    for (const std::string& k : ks) {
      if (k == isle.kind) seen_island = true;
      EXPECT_FALSE(seen_island && k == lake.kind) << "lake after island in " << area.first;
    }
  }
}

TEST(FillEnclosedAreas, LargeLakeFillsFast) {
  Polygon p{"; poly water", 60.0, 15.0,
            {{-50000, -50000}, {50000, -50000}, {50000, 50000}, {-50000, 50000}}};
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<Record> recs = Convert(p.Scasm());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  long fills = 0;
  for (const Record& rec : recs) fills += FullSquare(rec);
  EXPECT_GT(fills, 7000);
  // A fraction of a second in a release build; far more would mean the
  // fill walks more than the areas it fills.
  EXPECT_LT(seconds, 10.0);
}

}  // namespace
}  // namespace kav::test
