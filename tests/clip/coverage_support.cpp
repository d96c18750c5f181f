/*
 * Runs a SCASM source through the converter and measures how well the records it writes cover the
 * outlines it was given. ConvertWithOutlines collects outlines, traced outlines, kinds and records
 * in one Converted, which MeasureCoverage and MeasureExactness then compare by sampling.
 * Everything is compared in global coordinates where one area is a unit square, x growing eastward
 * and y southward, so the floor of a coordinate is its area's column or row. MeasureExactness
 * joins outlines into rings by kind, finds the areas they reach and counts wrong samples and
 * faulty records; JudgeFile runs it twice, and WhyRejected puts the result into words. Generators
 * for test shapes and their SCASM text stand in between.
 */
#include "clip/coverage_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "driver/statement_loop.h"
#include "scasm_gen.h"
#include "statements/input_support.h"

namespace kav::test {

// Longitude -180 gives x = 0 and 180 gives 24576; latitude 90 gives y = 0 and -90 gives 16384.
// Longitude 0, latitude 0 therefore lands at (12288, 8192), a corner shared by four areas.
// Latitude is subtracted from 90 because y grows southward.
GPt GlobalFromDegrees(double lon, double lat) {
  return {(lon * 768 + 138240) / 360 * 32, (90 - lat) * 512 / 180 * 32};
}

// Point units run from 0 to 255 across an area, so dividing by 255 puts a point at 255 exactly on
// the border that the next area calls 0. Dividing by 256 would leave a gap between neighbouring
// areas.
GPolygon RecordPolygon(const Record& r) {
  GPolygon p;
  const double x0 = r.cell_x * 32.0 + r.area_x, y0 = r.cell_y * 32.0 + r.area_y;
  for (const Pt& q : r.points) p.push_back({x0 + q.x / 255.0, y0 + q.y / 255.0});
  return p;
}

// Even-odd rule: counts the edges crossed by a ray from q towards greater x. The test on y is
// half-open, so a vertex level with q is not counted twice by its two edges, and a horizontal edge
// never reaches the division. An empty polygon makes j wrap round, but the loop then does not run.
bool InsidePolygon(const GPolygon& p, GPt q) {
  bool in = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < p[j].x + (q.y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y))
      in = !in;
  }
  return in;
}

// The hook has to be set before the statements run, since it is the only source of the outlines.
// Each call adds one entry to outlines, traced and kinds, so equal indices in the three lists
// belong together; RingsByKind relies on that. The records are read back from the written output
// afterwards.
Converted ConvertWithOutlines(const std::string& sca) {
  StateFixture f;
  OpenInput(f, sca);
  f.s.settings.OutName = "OUTPUT.ASM";
  Converted c;
  f.s.hooks.OnOutlineFinished = [&c](const OutlineClip& s, int kind_sel) {
    GPolygon p;
    for (std::size_t k = 0; k < s.source.OutlineLon.size(); ++k)
      p.push_back(GlobalFromDegrees(s.source.OutlineLon[k], s.source.OutlineLat[k]));
    c.outlines.push_back(p);
    GPolygon traced;
    for (std::size_t k = 0; k < s.traced.TraceX.size(); ++k)
      traced.push_back({s.traced.TraceX[k] / 255.0, s.traced.TraceY[k] / 255.0});
    c.traced.push_back(traced);
    c.kinds.push_back(KindLineFor(s.block, kind_sel));
  };
  test::RunStatements(f.s, DefaultHandlers());
  c.output = f.dir.Read("OUTPUT.ASM");
  c.records = OutputRecords(c.output);
  c.diagnostics = f.con.diagnostics;
  return c;
}

namespace {

// The sides of an area square, by where a point on them lies.
enum Side { kNorth, kEast, kSouth, kWest, kNoSide };

// North and south are tested before west and east, so a corner point counts as north or south:
// (col + 1, row) is kNorth. A point farther than kEps from all four border lines gives kNoSide,
// which Adjacent refuses.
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
// area grown by 'grow' on every side; t0 > t1 when none does.
void SegmentInSquare(GPt a, GPt b, long col, long row, double grow, double& t0, double& t1) {
  // Clips against the x range and then the y range, narrowing t0..t1 each time. With a.x = col +
  // 0.25, b.x = col + 1.25 and no growth, lo is -0.25 and hi 0.75, so the x pass leaves 0..0.75.
  t0 = 0;
  t1 = 1;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double lo[2] = {col - grow - a.x, row - grow - a.y};
  for (int k = 0; k < 2; ++k) {
    const double hi = lo[k] + 1 + 2 * grow;
    // A segment parallel to this pair of sides cannot be divided by d. It either lies wholly
    // outside the range, reported as 1..0, or this axis sets no limit and the other one decides.
    if (d[k] == 0) {
      if (lo[k] > 0 || hi < 0) {
        t0 = 1;
        t1 = 0;
        return;
      }
      continue;
    }
    double u = lo[k] / d[k], v = hi / d[k];
    // A segment running towards smaller coordinates meets the high side first, so the two
    // parameters change places before they narrow the range.
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
  }
}

// The part t0..t1 of the segment a-b that lies in the closed square of the
// area; false when none, or a single point of it, does.
bool ClipToSquare(GPt a, GPt b, long col, long row, double& t0, double& t1) {
  // The strict comparison drops a segment that only touches a corner or ends on the border from
  // outside. One running along the border still passes, which is why callers also test the middle
  // of the part with StrictlyIn.
  SegmentInSquare(a, b, col, row, 0, t0, t1);
  return t0 < t1;
}

GPt At(GPt a, GPt b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

bool StrictlyIn(GPt p, long col, long row) {
  return p.x > col && p.x < col + 1 && p.y > row && p.y < row + 1;
}

// The enum goes round the square, so neighbouring sides have one even and one odd number and their
// sum is odd: north and west give 0 + 3. Opposite sides, such as north and south with 0 + 2, give
// an even sum.
bool Adjacent(Side a, Side b) { return a != kNoSide && b != kNoSide && a != b && (a + b) % 2 == 1; }

// How the outline passes through an area: the points where it crosses the
// border, and on which side.
struct Passage {
  // Sides and points are filled in pairs, one for each entry and each exit, in the order of the
  // outline's edges. An outline that starts inside the area therefore lists its exit before its
  // entry.
  int stretches = 0;  // times it enters the open square
  std::vector<Side> sides;
  std::vector<GPt> points;
};

// Within a quarter of a side from a corner counts as at the corner.
constexpr double kCornerReach = 0.25;

// True only for a single pass that enters by one side and leaves by a neighbouring one, with both
// crossings near the corner those sides share. North and east, for example, give the corner (col +
// 1, row). MeasureCoverage leaves such areas out of its totals.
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
    // Equal counts mean that each inside sample is covered and no other sample is, so only areas
    // with a difference are printed.
    if (a.both == a.inside && a.both == a.covered) continue;
    o << "\n  area " << a.col << "," << a.row << (a.corner_clip ? " (corner clip)" : "")
      << ": inside " << a.inside << " covered " << a.covered << " both " << a.both;
  }
  return o;
}

// Samples only the areas the outline passes through; records in other areas do not enter the
// figures. Each such area gets samples times samples points at the centres of a grid, each tested
// against the whole outline and the area's records.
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
        // The loops visit the whole bounding box of the edge, so a slanted edge also meets areas
        // it never enters. The clip removes those, and the midpoint test removes edges lying on
        // the border, which belong to neither neighbour.
        if (!ClipToSquare(a, b, col, row, t0, t1)) continue;
        if (!StrictlyIn(At(a, b, (t0 + t1) / 2), col, row)) continue;
        Passage& p = crossed[{col, row}];
        // t0 above 0 means the edge started outside and comes in through the border here. t1 below
        // 1 means it goes out again before its end. An edge crossing the whole area does both and
        // adds two crossings.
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
    // An area without records gets an empty list here, so none of its samples are covered and its
    // inside samples lower the recall.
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
    // A corner clip is still listed in areas, so that it can be printed, but its samples do not
    // count towards recall and precision.
    if (!a.corner_clip) {
      cov.inside += a.inside;
      cov.covered += a.covered;
      cov.both += a.both;
    }
    cov.areas.push_back(a);
  }
  return cov;
}

// The vertices lie on a circle of the given diameter, the first at first_deg. With n = 4 and 45
// degrees the angles are 45, 135, 225, 315 counter-clockwise, or 45, -45, -135, -225 the other
// way. The first vertex is not repeated at the end.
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

// The same seed gives the same island only while the order and number of draws stay as they are:
// amplitude and phase for each harmonic, then angle and noise for each vertex. Another draw in
// between changes the coast that follows it.
std::vector<Metres> Island(unsigned seed, double radius_m, int n) {
  // A few harmonics of falling strength give bays and headlands; a little
  // noise per vertex makes the coast ragged.
  kavbench::Random rng(seed);
  constexpr int kHarmonics = 6;
  double amp[kHarmonics], phase[kHarmonics];
  for (int h = 0; h < kHarmonics; ++h) {
    // The limits fall from 0.25 to 0.0625 and add up to about 0.75. With the vertex noise of 0.06
    // the factor f stays above 0.19, so the radius never reaches zero and no vertex passes through
    // the centre.
    amp[h] = rng.Uniform(0, 0.25 / (1 + 0.6 * h));
    phase[h] = rng.Uniform(0, kavbench::kTwoPi);
  }
  std::vector<Metres> v;
  for (int k = 0; k < n; ++k) {
    // The shift is at most 0.3 of a step either way, so neighbours stay at least 0.4 of a step
    // apart and the vertices keep their order round the centre.
    const double a = kavbench::kTwoPi * (k + rng.Uniform(-0.3, 0.3)) / n;
    double f = 1 + rng.Uniform(-0.06, 0.06);
    for (int h = 0; h < kHarmonics; ++h) f += amp[h] * kavbench::Sine((h + 2) * a + phase[h]);
    v.push_back({radius_m * f * kavbench::Cosine(a), radius_m * f * kavbench::Sine(a)});
  }
  return v;
}

// Vertices are written to a tenth of a metre, so the converter sees a slightly rounded shape.
// Figures should be taken against the outlines collected by ConvertWithOutlines, which come from
// the run itself, not against the vertices passed in here.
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

namespace {

// --- Exactness measure ---------------------------------------------------

// Whether all vertices lie on one line, so that the polygon covers nothing.
bool OnOneLine(const GPolygon& p) {
  // The products are compared exactly, without a tolerance, so the result is reliable for whole
  // point units but not for global coordinates. Fewer than three vertices count as lying on one
  // line.
  for (std::size_t i = 2; i < p.size(); ++i)
    if ((p[1].x - p[0].x) * (p[i].y - p[0].y) != (p[1].y - p[0].y) * (p[i].x - p[0].x)) return false;
  return true;
}

// The closed polygon's edges that cross the horizontal line at y, as the
// x of each crossing, sorted; the even-odd inside lies between pairs.
void AddCrossing(const GPt& a, const GPt& b, double y, std::vector<double>& xs) {
  // An end exactly at y counts as not above it. Two edges meeting there thus give one crossing
  // where the ring passes through and none or two where it turns back, which keeps the count for a
  // closed ring even. The values are appended unsorted; whoever pairs them has to sort first.
  if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
}

void AddCrossings(const GPolygon& p, double y, std::vector<double>& xs) {
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) AddCrossing(p[j], p[i], y, xs);
}

using Edge = std::pair<GPt, GPt>;

void AddCrossings(const std::vector<Edge>& edges, double y, std::vector<double>& xs) {
  for (const auto& [a, b] : edges) AddCrossing(a, b, y, xs);
}

// The edges of the rings by the area rows whose band they reach, so that a
// scan line meets only the edges of its own row.
std::map<long, std::vector<Edge>> EdgesByRow(const std::vector<GPolygon>& rings) {
  // An edge from y = 3.2 to y = 5.1 is stored under rows 3, 4 and 5. Storing it under one row only
  // would leave the scan lines of the others with an odd number of crossings.
  std::map<long, std::vector<Edge>> rows;
  for (const GPolygon& ring : rings) {
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const long r0 = static_cast<long>(std::floor(std::min(ring[i].y, ring[j].y)));
      const long r1 = static_cast<long>(std::floor(std::max(ring[i].y, ring[j].y)));
      for (long r = r0; r <= r1; ++r) rows[r].push_back({ring[j], ring[i]});
    }
  }
  return rows;
}

// Sets the samples of one line of an area (samples at the centres of
// 'samples' columns from col) that lie strictly between sorted crossings
// 2k and 2k+1.
void FillSpans(const std::vector<double>& xs, long col, int samples, unsigned char* line) {
  // Crossings are turned into sample numbers, where sample i sits at i. With four samples,
  // crossings at 0.2 and 0.7 of the area become 0.3 and 2.3, so samples 1 and 2 are set. Both ends
  // are clamped because crossings may lie in other columns. Samples are set but never cleared, so
  // repeated calls on one line form a union.
  for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
    const double u0 = (xs[k] - col) * samples - 0.5, u1 = (xs[k + 1] - col) * samples - 0.5;
    const long lo = std::max(0L, static_cast<long>(std::floor(u0)) + 1);
    const long hi = std::min(static_cast<long>(samples) - 1, static_cast<long>(std::ceil(u1)) - 1);
    for (long i = lo; i <= hi; ++i) line[i] = 1;
  }
}

double SegmentDistance(GPt q, GPt a, GPt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // The projection of q on the line, limited to the segment, so that beyond an end the distance is
  // taken to that end. A segment of no length is treated as the point a.
  double t = len2 == 0 ? 0 : ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

using AreaKey = std::pair<long, long>;

// Whether the segment a-b meets the closed square of the area grown by
// 'grow' on every side.
bool MeetsSquare(GPt a, GPt b, long col, long row, double grow) {
  // Unlike ClipToSquare this accepts a single common point, so a segment that only touches the
  // square's edge or corner meets it.
  double t0, t1;
  SegmentInSquare(a, b, col, row, grow, t0, t1);
  return t0 <= t1;
}

// An area a group's rings cross or touch, with the ring segments that come
// within the tolerance of its square.
struct Reach {
  // The conditions narrow from near through touched to crossed: an entry may hold near segments
  // although no ring touches the area, and a ring running along a border touches the areas on both
  // sides without crossing either.
  bool crossed = false, touched = false;
  std::vector<std::pair<GPt, GPt>> near;
};

// Joins outlines cut by a RefPoint (the first does not end where it began)
// with those after them of the same kind until the ring closes; groups the
// rings by kind line.
std::map<std::string, std::vector<GPolygon>> RingsByKind(const Converted& c) {
  std::map<std::string, std::vector<GPolygon>> rings;
  GPolygon open;
  std::string open_kind;
  for (std::size_t k = 0; k < c.outlines.size(); ++k) {
    const GPolygon& o = c.outlines[k];
    const std::string& kind = k < c.kinds.size() ? c.kinds[k] : std::string();
    // A change of kind ends an unfinished ring, which is kept as it stands instead of being joined
    // to an outline of another kind.
    if (!open.empty() && kind != open_kind) {
      rings[open_kind].push_back(open);
      open.clear();
    }
    if (open.empty()) open_kind = kind;
    open.insert(open.end(), o.begin(), o.end());
    // The comparison is exact: a ring closes only when its last vertex repeats its first. The size
    // test keeps a single point, which equals itself, from counting as closed. The repeated vertex
    // is then dropped, as the edge loops join the last vertex to the first themselves.
    const bool closed = open.size() > 2 && open.front().x == open.back().x &&
                        open.front().y == open.back().y;
    if (closed) {
      open.pop_back();
      rings[open_kind].push_back(open);
      open.clear();
    }
  }
  if (open.size() > 2) rings[open_kind].push_back(open);
  return rings;
}

// Whether two non-adjacent edges of the ring, given in whole point units,
// cross properly at a point in the closed square of area (col, row).
bool CrossesItselfIn(const GPolygon& ring, long col, long row) {
  // Traced points were divided by 255 to make them global; multiplying and rounding brings back
  // whole units, so the side tests below work in exact integers.
  struct P {
    long long x, y;
  };
  std::vector<std::pair<P, P>> edges;
  std::vector<std::size_t> index;
  const long long x0 = col * 255LL, y0 = row * 255LL;
  const std::size_t n = ring.size();
  auto at = [&](std::size_t k) {
    return P{std::llround(ring[k % n].x * 255), std::llround(ring[k % n].y * 255)};
  };
  for (std::size_t k = 0; k < n; ++k) {
    const P a = at(k), b = at(k + 1);
    // Drops edges lying wholly beyond one side of the area, which cannot cross inside it. The ring
    // positions of the others are kept, because neighbouring edges must still be recognised after
    // this selection.
    if (std::max(a.x, b.x) < x0 || std::min(a.x, b.x) > x0 + 255 || std::max(a.y, b.y) < y0 ||
        std::min(a.y, b.y) > y0 + 255)
      continue;
    edges.push_back({a, b});
    index.push_back(k);
  }
  auto cross = [](P o, P a, P b) {
    const long long v = (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    return (v > 0) - (v < 0);
  };
  for (std::size_t i = 0; i < edges.size(); ++i)
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const std::size_t d = index[j] - index[i];
      if (d == 1 || d == n - 1) continue;
      const auto [a, b] = edges[i];
      const auto [c, e] = edges[j];
      // Each edge must have the other's ends strictly on opposite sides, so mere touching does not
      // count. It also means the edges are not parallel, so den is not zero.
      if (cross(a, b, c) * cross(a, b, e) < 0 && cross(c, e, a) * cross(c, e, b) < 0) {
        // The crossing point, inside the square?
        const double den = double(b.x - a.x) * (e.y - c.y) - double(b.y - a.y) * (e.x - c.x);
        const double t = (double(c.x - a.x) * (e.y - c.y) - double(c.y - a.y) * (e.x - c.x)) / den;
        const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
        if (x >= x0 && x <= x0 + 255 && y >= y0 && y <= y0 + 255) return true;
      }
    }
  return false;
}

// Collects, for each area within the tolerance of a ring, the segments that may excuse a wrong
// sample there. The tests run from the widest to the narrowest: within the margin, touching, then
// passing through the open square.
std::map<AreaKey, Reach> AreasReached(const std::vector<GPolygon>& rings) {
  constexpr double kTouch = 1e-9;
  // A sample lies inside its area, so a segment within the tolerance of it is also within this
  // margin of the square. MeasureExactness can therefore search the near list alone.
  const double margin = kToleranceUnits / 255 + kTouch;
  std::map<AreaKey, Reach> reached;
  for (const GPolygon& ring : rings) {
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const GPt a = ring[j], b = ring[i];
      const long c0 = static_cast<long>(std::floor(std::min(a.x, b.x) - margin));
      const long c1 = static_cast<long>(std::floor(std::max(a.x, b.x) + margin));
      const long r0 = static_cast<long>(std::floor(std::min(a.y, b.y) - margin));
      const long r1 = static_cast<long>(std::floor(std::max(a.y, b.y) + margin));
      for (long col = c0; col <= c1; ++col) {
        for (long row = r0; row <= r1; ++row) {
          if (!MeetsSquare(a, b, col, row, margin)) continue;
          Reach& r = reached[{col, row}];
          r.near.push_back({a, b});
          if (!MeetsSquare(a, b, col, row, kTouch)) continue;
          r.touched = true;
          double t0, t1;
          if (ClipToSquare(a, b, col, row, t0, t1) && StrictlyIn(At(a, b, (t0 + t1) / 2), col, row))
            r.crossed = true;
        }
      }
    }
  }
  return reached;
}

}  // namespace

SelfContact SelfContacts(const GPolygon& p, double side) {
  SelfContact c;
  const std::size_t n = p.size();
  // With fewer than four vertices all edges are neighbours, so there is no pair to compare.
  if (n < 4) return c;
  auto cross = [](GPt o, GPt a, GPt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  auto sign = [](double v) { return (v > 0) - (v < 0); };
  auto on_border = [&](GPt a, GPt b) {
    return (a.x == b.x && (a.x == 0 || a.x == side)) || (a.y == b.y && (a.y == 0 || a.y == side));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const GPt a = p[i], b = p[(i + 1) % n];
    for (std::size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a vertex
      const GPt c2 = p[j], d = p[(j + 1) % n];
      const int s1 = sign(cross(a, b, c2)), s2 = sign(cross(a, b, d));
      const int s3 = sign(cross(c2, d, a)), s4 = sign(cross(c2, d, b));
      // Only proper crossings count here; an edge whose end merely rests on another gives a zero
      // sign and is passed over. The test relies on exact signs, so callers give whole point
      // units.
      if (s1 * s2 < 0 && s3 * s4 < 0) {
        ++c.crossings;
      } else if (s1 == 0 && s2 == 0) {
        // Collinear: an overlap of positive length?
        const bool on_x = a.x != b.x;
        // On a common line one coordinate is enough to compare the two ranges. For
        // (255,0)-(255,200) and (255,150)-(255,50) the y ranges share 50 to 150; at side 255 this
        // is a border overlap, while the same overlap away from the border counts as a crossing.
        auto key = [&](GPt q) { return on_x ? q.x : q.y; };
        const double lo = std::max(std::min(key(a), key(b)), std::min(key(c2), key(d)));
        const double hi = std::min(std::max(key(a), key(b)), std::max(key(c2), key(d)));
        if (hi > lo) (on_border(a, b) ? c.border_overlaps : c.crossings) += 1;
      }
    }
  }
  return c;
}

// Null when there are no areas; of several equally bad areas the first is returned. ExactnessLine
// prints -1 and 0 in the null case.
const AreaExactness* Exactness::Worst() const {
  const AreaExactness* worst = nullptr;
  for (const AreaExactness& a : areas)
    if (!worst || a.Error() > worst->Error()) worst = &a;
  return worst;
}

// self_crossing_placed counts only records already in self_crossing, so equality means that for
// every self-crossing record the placed outline crosses itself in the same area. Border overlaps
// are reported but are no ground for rejection.
bool Exactness::Accepted() const {
  return far_wrong == 0 && ErrorShare() <= kMaxErrorShare &&
         faults.self_crossing == faults.self_crossing_placed &&
         faults.zero_area == 0 && faults.duplicates == 0 && faults.untouched == 0 &&
         unmatched_kinds.empty();
}

// Samples must be positive. The flag exchanges only the outlines compared against; the records and
// join_ring_fills come from c either way. Areas touched by rings are sampled, and records
// elsewhere are judged by the centre of their area.
Exactness MeasureExactness(const Converted& c, int samples, bool on_whole_units) {
  Exactness e;
  Converted placed;
  if (on_whole_units) {
    placed.outlines = c.traced;
    placed.kinds = c.kinds;
  }
  const auto rings = RingsByKind(on_whole_units ? placed : c);

  // Records by kind and area; the record faults.
  std::map<std::string, std::map<AreaKey, std::vector<GPolygon>>> records;
  // A record of another kind equal to an earlier one paints over it (a
  // lake's full square over its island's): that is no repetition.
  std::set<std::tuple<long, long, std::string, std::vector<std::pair<float, float>>>> seen;
  for (const Record& r : c.records) {
    const AreaKey key{static_cast<long>(r.cell_x * 32 + r.area_x),
                      static_cast<long>(r.cell_y * 32 + r.area_y)};
    const GPolygon p = RecordPolygon(r);
    ++e.faults.records;
    // In whole point units, where collinear and zero-area are exact.
    GPolygon units;
    for (const Pt& q : r.points) units.push_back({q.x, q.y});
    const SelfContact contact = SelfContacts(units, 255);
    e.faults.self_crossing += contact.crossings > 0;
    if (contact.crossings > 0)
      for (const GPolygon& ring : c.traced)
        if (CrossesItselfIn(ring, key.first, key.second)) {
          ++e.faults.self_crossing_placed;
          break;
        }
    e.faults.border_overlaps += contact.border_overlaps > 0;
    e.faults.zero_area += OnOneLine(units);
    std::vector<std::pair<float, float>> vertices;
    for (const Pt& q : r.points) vertices.push_back({q.x, q.y});
    // insert reports false when the same area, kind and vertex list was seen before. The list is
    // compared in order, so the same shape starting at another vertex is not a repetition.
    e.faults.duplicates += !seen.insert({key.first, key.second, r.kind, vertices}).second;
    records[r.kind][key].push_back(p);
  }

  // Kinds are gathered from both sides, so that an outline without records shows up as missing
  // cover and records without an outline as an unmatched kind.
  std::set<std::string> kinds;
  for (const auto& kind_rings : rings) kinds.insert(kind_rings.first);
  for (const auto& kind_records : records) kinds.insert(kind_records.first);
  for (const auto& [kind, ring_list] : rings) e.rings += ring_list.size();
  const std::map<AreaKey, std::vector<GPolygon>> no_records;
  for (const std::string& kind : kinds) {
    const auto with_kind = records.find(kind);
    const auto& by_area = with_kind == records.end() ? no_records : with_kind->second;
    const auto found = rings.find(kind);
    if (found == rings.end()) {
      e.unmatched_kinds.push_back(kind);
      for (const auto& area : by_area) e.faults.untouched += area.second.size();
      continue;
    }
    const std::vector<GPolygon>& group = found->second;
    const std::map<AreaKey, Reach> reached = AreasReached(group);
    // The edges of all rings together (even-odd), or of each ring apart.
    std::vector<std::map<long, std::vector<Edge>>> edges;
    // With joined fills each ring is filled by itself and overlapping rings form a union.
    // Otherwise all edges share one even-odd fill, and a ring inside another cuts a hole.
    if (c.join_ring_fills) {
      for (const GPolygon& ring : group) edges.push_back(EdgesByRow({ring}));
    } else {
      edges.push_back(EdgesByRow(group));
    }
    const std::vector<Edge> none;
    auto row_edges = [&](std::size_t fill, long row) -> const std::vector<Edge>& {
      const auto it = edges[fill].find(row);
      return it == edges[fill].end() ? none : it->second;
    };

    // Records in areas the rings do not touch: allowed only where the
    // area lies inside them (an enclosed area's full square).
    for (const auto& [key, pieces] : by_area) {
      const auto r = reached.find(key);
      // Touched areas are left to the sampling below. In the others no ring comes near enough to
      // divide the area, so its centre speaks for the whole of it.
      if (r != reached.end() && r->second.touched) continue;
      bool inside = false;
      for (std::size_t fill = 0; fill < edges.size() && !inside; ++fill) {
        std::vector<double> xs;
        AddCrossings(row_edges(fill, key.second), key.second + 0.5, xs);
        const double x = key.first + 0.5;
        inside = std::count_if(xs.begin(), xs.end(), [x](double v) { return v > x; }) % 2 == 1;
      }
      if (!inside) e.faults.untouched += pieces.size();
    }

    const double unit = 1.0 / samples;
    std::vector<unsigned char> in(samples * samples), cov(samples * samples);
    std::vector<double> xs;
    for (const auto& [key, reach] : reached) {
      if (!reach.touched) continue;
      const auto [col, row] = key;
      AreaExactness a;
      a.col = col;
      a.row = row;
      a.crossed = reach.crossed;
      for (const GPolygon& ring : group) a.exact_inside += AreaInSquare(ring, col, row);
      std::fill(in.begin(), in.end(), 0);
      std::fill(cov.begin(), cov.end(), 0);
      const auto pieces = by_area.find(key);
      for (int j = 0; j < samples; ++j) {
        const double y = row + (j + 0.5) * unit;
        for (std::size_t fill = 0; fill < edges.size(); ++fill) {
          xs.clear();
          AddCrossings(row_edges(fill, row), y, xs);
          std::sort(xs.begin(), xs.end());
          FillSpans(xs, col, samples, &in[j * samples]);
        }
        // Without records cov stays zero, and every inside sample of this area counts as missing.
        if (pieces == by_area.end()) continue;
        for (const GPolygon& p : pieces->second) {
          xs.clear();
          AddCrossings(p, y, xs);
          std::sort(xs.begin(), xs.end());
          FillSpans(xs, col, samples, &cov[j * samples]);
        }
      }
      long n_in = 0, n_cov = 0, n_missing = 0, n_extra = 0;
      const double tolerance = kToleranceUnits / 255;
      for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
          const bool si = in[j * samples + i], sc = cov[j * samples + i];
          n_in += si;
          n_cov += sc;
          if (si == sc) continue;
          (si ? n_missing : n_extra) += 1;
          const double fx = (i + 0.5) * unit, fy = (j + 0.5) * unit;
          // Wrong samples this close to the area's border still count as missing or extra but
          // never as far wrong, whatever the distance to the outline.
          if (std::min({fx, 1 - fx, fy, 1 - fy}) <= tolerance) continue;
          const GPt q{col + fx, row + fy};
          const bool near = std::any_of(reach.near.begin(), reach.near.end(), [&](const auto& s) {
            return SegmentDistance(q, s.first, s.second) <= tolerance;
          });
          a.far_wrong += !near;
        }
      }
      // Each sample stands for this share of an area, so the sums are in whole areas: with 4
      // samples a side, 8 samples inside give 0.5.
      const double per = unit * unit;
      a.inside = n_in * per;
      a.covered = n_cov * per;
      a.missing = n_missing * per;
      a.extra = n_extra * per;
      e.exact_inside += a.exact_inside;
      e.inside += a.inside;
      e.covered += a.covered;
      e.missing += a.missing;
      e.extra += a.extra;
      e.far_wrong += a.far_wrong;
      e.areas.push_back(a);
    }
  }
  return e;
}

std::string ExactnessLine(const Exactness& e) {
  char text[320];
  const AreaExactness* w = e.Worst();
  const RecordFaults& f = e.faults;
  // Column and row are split into the cell and the area within it: column 12300 is area 12 of cell
  // 384. snprintf cuts the line at the buffer's size, so a longer format needs a larger buffer.
  std::snprintf(text, sizeof text,
                "rings %zu areas %zu recall %.5f precision %.5f error %.3f%% worst %ld,%ld (cell %ld,%ld "
                "area %ld,%ld) %.4f far %ld | records %ld self-crossing %ld (placed outline crosses %ld) "
                "zero-area %ld "
                "duplicate %ld untouched %ld border-overlap %ld%s",
                e.rings, e.areas.size(), e.Recall(), e.Precision(), 100 * e.ErrorShare(), w ? w->col : -1,
                w ? w->row : -1, w ? w->col / 32 : -1, w ? w->row / 32 : -1, w ? w->col % 32 : -1,
                w ? w->row % 32 : -1, w ? w->Error() : 0.0, e.far_wrong, f.records,
                f.self_crossing, f.self_crossing_placed, f.zero_area, f.duplicates, f.untouched, f.border_overlaps,
                e.unmatched_kinds.empty() ? "" : " (records of a kind without outline)");
  return text;
}

FileJudgement JudgeFile(const Converted& c, int samples) {
  // Zero or less selects the default, lowered for large files because the work grows with the
  // square of the count: 64 a side is 4096 samples per area, 256 is 65536. The measure against the
  // outline as given uses 64 in either case.
  if (samples <= 0) samples = c.records.size() > 20000 ? 64 : 256;
  return {MeasureExactness(c, samples, true), MeasureExactness(c, 64)};
}

// The outline as given contributes only its far wrong samples; the other reasons come from the
// measure on whole units. Counts of zero are left out, so the text is empty when no reason
// applies. A new condition in Accepted needs its wording here, or a rejection would go
// unexplained.
std::string FileJudgement::WhyRejected() const {
  std::vector<std::string> why;
  auto count = [&](long n, const char* what) {
    if (n > 0) why.push_back(std::to_string(n) + " " + what);
  };
  count(given.far_wrong, "wrong samples far from the outline as given");
  count(placed.far_wrong, "wrong samples far from the outline on whole units");
  if (placed.ErrorShare() > kMaxErrorShare) {
    char text[96];
    std::snprintf(text, sizeof text, "error %.3f%% on whole units, above %.0f%%",
                  100 * placed.ErrorShare(), 100 * kMaxErrorShare);
    why.push_back(text);
  }
  const RecordFaults& f = placed.faults;
  count(f.self_crossing - f.self_crossing_placed, "records crossing themselves where the outline does not");
  count(f.zero_area, "records without area");
  count(f.duplicates, "repeated records");
  count(f.untouched, "records where no outline is");
  count(static_cast<long>(placed.unmatched_kinds.size()), "kinds of records without an outline");
  std::string text;
  for (const std::string& w : why) text += (text.empty() ? "" : ", ") + w;
  return text;
}

}  // namespace kav::test
