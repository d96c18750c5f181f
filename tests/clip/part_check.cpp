#include "clip/part_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace kav::test {

namespace {

int Turn(UnitPt o, UnitPt a, UnitPt b) {
  const std::int64_t v = (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  return (v > 0) - (v < 0);
}

bool OnSegment(UnitPt a, UnitPt b, UnitPt p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool Meet(UnitPt a, UnitPt b, UnitPt c, UnitPt d) {
  const int d1 = Turn(a, b, c), d2 = Turn(a, b, d), d3 = Turn(c, d, a), d4 = Turn(c, d, b);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && OnSegment(a, b, c)) || (d2 == 0 && OnSegment(a, b, d)) ||
         (d3 == 0 && OnSegment(c, d, a)) || (d4 == 0 && OnSegment(c, d, b));
}

// Edges of the ring that cross a border line of the square at a point off
// its corners: each such crossing was rounded onto whole units once.
long BorderCrossings(const std::vector<UnitPt>& ring, std::int64_t x0, std::int64_t y0) {
  long n = 0;
  const std::int64_t x1 = x0 + 255, y1 = y0 + 255;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const UnitPt a = ring[k], b = ring[(k + 1) % ring.size()];
    for (const std::int64_t x : {x0, x1})
      if ((a.x < x) != (b.x < x) && std::max(a.y, b.y) >= y0 && std::min(a.y, b.y) <= y1) ++n;
    for (const std::int64_t y : {y0, y1})
      if ((a.y < y) != (b.y < y) && std::max(a.x, b.x) >= x0 && std::min(a.x, b.x) <= x1) ++n;
  }
  return n;
}

}  // namespace

bool IsSimpleRing(const std::vector<UnitPt>& ring, std::size_t max_points) {
  const std::size_t n = ring.size();
  if (n < 3 || n > max_points) return false;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const UnitPt a = ring[i], b = ring[(i + 1) % n], c = ring[j], d = ring[(j + 1) % n];
      if (a.x == b.x && a.y == b.y) return false;
      const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
      if (neighbours) {
        // Only their shared point: no fold back along one line.
        const UnitPt far = j == i + 1 ? a : b;
        const UnitPt shared = j == i + 1 ? b : a;
        const UnitPt other = j == i + 1 ? d : c;
        if (Turn(far, shared, other) == 0 &&
            (other.x - shared.x) * (far.x - shared.x) + (other.y - shared.y) * (far.y - shared.y) > 0)
          return false;
        continue;
      }
      if (Meet(a, b, c, d)) return false;
    }
  return true;
}

std::string CheckAreaParts(const std::vector<UnitPt>& ring, const std::vector<Record>& records,
                           long max_areas) {
  if (ring.size() < 3) return "";
  std::int64_t xmin = ring[0].x, xmax = xmin, ymin = ring[0].y, ymax = ymin;
  for (const UnitPt& p : ring) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  auto area_of = [](std::int64_t v) { return static_cast<long>(std::floor(v / 255.0)); };
  const long c0 = area_of(xmin) - 1, c1 = area_of(xmax) + 1;
  const long r0 = area_of(ymin) - 1, r1 = area_of(ymax) + 1;
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > max_areas) return "";

  // In area units, as the reference clip measures.
  GPolygon outline;
  for (const UnitPt& p : ring) outline.push_back({p.x / 255.0, p.y / 255.0});
  std::map<std::pair<long, long>, double> written;
  for (const Record& r : records) {
    const long col = static_cast<long>(r.cell_x) * 32 + static_cast<long>(r.area_x);
    const long row = static_cast<long>(r.cell_y) * 32 + static_cast<long>(r.area_y);
    if (col < c0 || col > c1 || row < r0 || row > r1) return "a record outside the outline's box";
    GPolygon p;
    for (const Pt& q : r.points) p.push_back({double(q.x), double(q.y)});
    // Every part goes round in the outline's sense; a full square is
    // written one way whatever the sense.
    written[{col, row}] += std::fabs(SignedArea(p));
  }
  for (long row = r0; row <= r1; ++row)
    for (long col = c0; col <= c1; ++col) {
      // A simple outline's part has the outline's sense throughout.
      const double want = AreaInSquare(outline, col, row) * 255 * 255;
      const auto it = written.find({col, row});
      const double got = it == written.end() ? 0 : it->second;
      // Most areas match to rounding; the slack is counted only for those
      // that do not.
      if (std::fabs(got - want) <= 1e-6) continue;
      // A rounded crossing moves by at most half a unit along the border;
      // the triangle it sweeps with a neighbour in the square is smaller
      // than half a unit times the square's diagonal.
      const double slack = 0.5 * 0.5 * 361 * BorderCrossings(ring, col * 255, row * 255) + 1e-6;
      if (std::fabs(got - want) > slack) {
        std::ostringstream o;
        o << "area " << col << "," << row << ": records cover " << got << " square units, the outline "
          << want << " (within " << slack << ")";
        return o.str();
      }
    }
  return "";
}

}  // namespace kav::test
