#include "clip/coverage_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "driver/statement_loop.h"
#include "scasm_gen.h"
#include "statements/input_support.h"

namespace kav::test {

GPt GlobalFromDegrees(double lon, double lat) {
  return {(lon * 768 + 138240) / 360 * 32, (90 - lat) * 512 / 180 * 32};
}

GPolygon RecordPolygon(const Record& r) {
  GPolygon p;
  const double x0 = r.cell_x * 32.0 + r.area_x, y0 = r.cell_y * 32.0 + r.area_y;
  for (const Pt& q : r.points) p.push_back({x0 + q.x / 255.0, y0 + q.y / 255.0});
  return p;
}

bool InsidePolygon(const GPolygon& p, GPt q) {
  bool in = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < p[j].x + (q.y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y))
      in = !in;
  }
  return in;
}

Converted ConvertWithOutlines(const std::string& sca) {
  StateFixture f;
  OpenInput(f, sca);
  f.s.OutName = "OUTPUT.ASM";
  Converted c;
  f.s.OnOutlineFinished = [&c](const State& s) {
    GPolygon p;
    for (std::size_t k = 0; k < s.OutlineLon.size(); ++k)
      p.push_back(GlobalFromDegrees(s.OutlineLon[k], s.OutlineLat[k]));
    c.outlines.push_back(p);
  };
  StatementLoop(f.s, DefaultHandlers());
  c.output = f.dir.Read("OUTPUT.ASM");
  c.records = OutputRecords(c.output);
  c.diagnostics = f.con.diagnostics;
  return c;
}

namespace {

// The sides of an area square, by where a point on them lies.
enum Side { kNorth, kEast, kSouth, kWest, kNoSide };

Side SideOf(GPt p, long col, long row) {
  const double fx = p.x - col, fy = p.y - row;
  constexpr double kEps = 1e-9;
  if (std::fabs(fy) < kEps) return kNorth;
  if (std::fabs(fy - 1) < kEps) return kSouth;
  if (std::fabs(fx) < kEps) return kWest;
  if (std::fabs(fx - 1) < kEps) return kEast;
  return kNoSide;
}

// The part t0..t1 of the segment a-b that lies in the closed square of the
// area; false when none does.
bool ClipToSquare(GPt a, GPt b, long col, long row, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double lo[2] = {static_cast<double>(col) - a.x, static_cast<double>(row) - a.y};
  for (int k = 0; k < 2; ++k) {
    const double hi = lo[k] + 1;
    if (d[k] == 0) {
      if (lo[k] > 0 || hi < 0) return false;
      continue;
    }
    double u = lo[k] / d[k], v = hi / d[k];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
  }
  return t0 < t1;
}

GPt At(GPt a, GPt b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

bool StrictlyIn(GPt p, long col, long row) {
  return p.x > col && p.x < col + 1 && p.y > row && p.y < row + 1;
}

bool Adjacent(Side a, Side b) { return a != kNoSide && b != kNoSide && a != b && (a + b) % 2 == 1; }

// How the outline passes through an area: the points where it crosses the
// border, and on which side.
struct Passage {
  int stretches = 0;  // times it enters the open square
  std::vector<Side> sides;
  std::vector<GPt> points;
};

// Within a quarter of a side from a corner counts as at the corner.
constexpr double kCornerReach = 0.25;

bool ClipsAtCorner(const Passage& p, long col, long row) {
  if (p.stretches != 1 || p.sides.size() != 2 || !Adjacent(p.sides[0], p.sides[1])) return false;
  const bool east = p.sides[0] == kEast || p.sides[1] == kEast;
  const bool south = p.sides[0] == kSouth || p.sides[1] == kSouth;
  const GPt corner{static_cast<double>(col + east), static_cast<double>(row + south)};
  for (const GPt& q : p.points)
    if (std::hypot(q.x - corner.x, q.y - corner.y) > kCornerReach) return false;
  return true;
}

}  // namespace

std::ostream& operator<<(std::ostream& o, const Coverage& c) {
  char text[96];
  std::snprintf(text, sizeof text, "recall %.4f precision %.4f", c.Recall(), c.Precision());
  o << text;
  for (const AreaCoverage& a : c.areas) {
    if (a.both == a.inside && a.both == a.covered) continue;
    o << "\n  area " << a.col << "," << a.row << (a.corner_clip ? " (corner clip)" : "")
      << ": inside " << a.inside << " covered " << a.covered << " both " << a.both;
  }
  return o;
}

Coverage MeasureCoverage(const GPolygon& outline, const std::vector<Record>& records, int samples) {
  // Areas the outline passes through, with the borders over which it
  // enters and leaves them.
  std::map<std::pair<long, long>, Passage> crossed;
  const std::size_t n = outline.size();
  for (std::size_t k = 0; k < n; ++k) {
    const GPt a = outline[k], b = outline[(k + 1) % n];
    const long c0 = static_cast<long>(std::floor(std::min(a.x, b.x)));
    const long c1 = static_cast<long>(std::floor(std::max(a.x, b.x)));
    const long r0 = static_cast<long>(std::floor(std::min(a.y, b.y)));
    const long r1 = static_cast<long>(std::floor(std::max(a.y, b.y)));
    for (long col = c0; col <= c1; ++col) {
      for (long row = r0; row <= r1; ++row) {
        double t0, t1;
        if (!ClipToSquare(a, b, col, row, t0, t1)) continue;
        if (!StrictlyIn(At(a, b, (t0 + t1) / 2), col, row)) continue;
        Passage& p = crossed[{col, row}];
        if (t0 > 0) {
          ++p.stretches;
          p.sides.push_back(SideOf(At(a, b, t0), col, row));
          p.points.push_back(At(a, b, t0));
        }
        if (t1 < 1) {
          p.sides.push_back(SideOf(At(a, b, t1), col, row));
          p.points.push_back(At(a, b, t1));
        }
      }
    }
  }

  std::map<std::pair<long, long>, std::vector<GPolygon>> by_area;
  for (const Record& r : records)
    by_area[{static_cast<long>(r.cell_x * 32 + r.area_x),
             static_cast<long>(r.cell_y * 32 + r.area_y)}]
        .push_back(RecordPolygon(r));

  Coverage cov;
  for (const auto& [key, passage] : crossed) {
    AreaCoverage a;
    a.col = key.first;
    a.row = key.second;
    a.corner_clip = ClipsAtCorner(passage, a.col, a.row);
    const std::vector<GPolygon>& pieces = by_area[key];
    for (int i = 0; i < samples; ++i) {
      for (int j = 0; j < samples; ++j) {
        const GPt q{a.col + (i + 0.5) / samples, a.row + (j + 0.5) / samples};
        const bool in = InsidePolygon(outline, q);
        const bool cov_q = std::any_of(pieces.begin(), pieces.end(),
                                       [&](const GPolygon& p) { return InsidePolygon(p, q); });
        a.inside += in;
        a.covered += cov_q;
        a.both += in && cov_q;
      }
    }
    if (!a.corner_clip) {
      cov.inside += a.inside;
      cov.covered += a.covered;
      cov.both += a.both;
    }
    cov.areas.push_back(a);
  }
  return cov;
}

std::vector<Metres> RegularPolygon(int n, double diameter_m, double first_deg,
                                   bool counter_clockwise) {
  std::vector<Metres> v;
  const double sense = counter_clockwise ? 1 : -1;
  for (int k = 0; k < n; ++k) {
    const double a = (first_deg + sense * 360.0 * k / n) * kavbench::kPi / 180;
    v.push_back({diameter_m / 2 * kavbench::Cosine(a), diameter_m / 2 * kavbench::Sine(a)});
  }
  return v;
}

std::vector<Metres> Island(unsigned seed, double radius_m, int n) {
  // A few harmonics of falling strength give bays and headlands; a little
  // noise per vertex makes the coast ragged.
  kavbench::Random rng(seed);
  constexpr int kHarmonics = 6;
  double amp[kHarmonics], phase[kHarmonics];
  for (int h = 0; h < kHarmonics; ++h) {
    amp[h] = rng.Uniform(0, 0.25 / (1 + 0.6 * h));
    phase[h] = rng.Uniform(0, kavbench::kTwoPi);
  }
  std::vector<Metres> v;
  for (int k = 0; k < n; ++k) {
    const double a = kavbench::kTwoPi * (k + rng.Uniform(-0.3, 0.3)) / n;
    double f = 1 + rng.Uniform(-0.06, 0.06);
    for (int h = 0; h < kHarmonics; ++h) f += amp[h] * kavbench::Sine((h + 2) * a + phase[h]);
    v.push_back({radius_m * f * kavbench::Cosine(a), radius_m * f * kavbench::Sine(a)});
  }
  return v;
}

std::string WaterScasm(double lat, double lon, const std::vector<Metres>& vertices) {
  char pos[96];
  std::snprintf(pos, sizeof pos, "N%.7f E%.7f", lat, lon);
  std::string text =
      "; poly water\nRefPoint( rel :w 1.0 " + std::string(pos) + " e= 400 )\nPoints( 1\n";
  for (const Metres& v : vertices) {
    char line[64];
    std::snprintf(line, sizeof line, "  %.1f 0 %.1f\n", v.east, v.north);
    text += line;
  }
  return text + ")\n";
}

}  // namespace kav::test
