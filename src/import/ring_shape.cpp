/*
 * Cleans, tests, thins and clips rings of positions in degrees, where the last vertex is joined to
 * the first without being repeated. OpenRing brings a ring into that form, and ClipToBox ends with
 * it because clipping can repeat positions. ExtentOf gives the bounds that CrossesItself lays its
 * grid over and that Overlaps and Within compare with a box. Only Simplify measures distances, so
 * only it needs the metres per degree.
 */
#include "import/ring_shape.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kav::import {

namespace {

// Positive when c lies left of the direction a to b, negative when right, zero on the line.
// Callers use just the sign, which scaling the axes to metres would not change, so plain degrees
// do.
double Orient(const LonLat& a, const LonLat& b, const LonLat& c) {
  return (b.lon - a.lon) * (c.lat - a.lat) - (b.lat - a.lat) * (c.lon - a.lon);
}

int Sign(double v) { return (v > 0) - (v < 0); }

// Whether c, known to be on the line through a and b, lies between them.
bool OnSpan(const LonLat& a, const LonLat& b, const LonLat& c) {
  return std::min(a.lon, b.lon) <= c.lon && c.lon <= std::max(a.lon, b.lon) &&
         std::min(a.lat, b.lat) <= c.lat && c.lat <= std::max(a.lat, b.lat);
}

// A proper crossing, or a collinear overlap of positive length.
bool EdgesCross(const LonLat& a, const LonLat& b, const LonLat& c, const LonLat& d) {
  const int o1 = Sign(Orient(a, b, c)), o2 = Sign(Orient(a, b, d));
  const int o3 = Sign(Orient(c, d, a)), o4 = Sign(Orient(c, d, b));
  // Each edge must have the other's ends strictly on opposite sides. An end that merely touches
  // the other edge makes a product zero and does not count.
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  if (o1 != 0 || o2 != 0) return false;
  // All four on one line: overlapping spans share more than an end point.
  int shared = 0;
  // With a, b, c, d at 0, 4, 2, 6 along a line, c and b lie inside the other span and shared is 2;
  // with c at 4 the spans only meet and it stays 0.
  for (const LonLat& p : {c, d}) shared += OnSpan(a, b, p) && !(p == a) && !(p == b);
  for (const LonLat& p : {a, b}) shared += OnSpan(c, d, p) && !(p == c) && !(p == d);
  // Identical spans have no end strictly inside the other, so the count above misses them.
  const bool same = (a == c && b == d) || (a == d && b == c);
  return shared > 0 || same;
}

// Clips the ring against one half plane; inside(p) says whether p is on the
// kept side, cut(a, b) gives the crossing of the edge a-b with its border.
template <typename Inside, typename Cut>
Ring ClipHalf(const Ring& in, Inside inside, Cut cut) {
  Ring out;
  if (in.empty()) return out;
  // Starting from the last vertex makes the closing edge the first one tested.
  LonLat prev = in.back();
  bool prev_in = inside(prev);
  for (const LonLat& p : in) {
    const bool p_in = inside(p);
    // The crossing goes in before p, which keeps the order along the ring: an edge going out adds
    // only the crossing, one coming in adds the crossing and then p.
    if (p_in != prev_in) out.push_back(cut(prev, p));
    if (p_in) out.push_back(p);
    prev = p;
    prev_in = p_in;
  }
  return out;
}

// ClipHalf cuts only edges whose ends are on different sides of the border, so the divisor is not
// zero. From (0,0) to (4,2) at longitude 1 the latitude is 2 * 1 / 4 = 0.5.
LonLat AtLon(const LonLat& a, const LonLat& b, double lon) {
  return {lon, a.lat + (b.lat - a.lat) * (lon - a.lon) / (b.lon - a.lon)};
}
LonLat AtLat(const LonLat& a, const LonLat& b, double lat) {
  return {a.lon + (b.lon - a.lon) * (lat - a.lat) / (b.lat - a.lat), lat};
}

// Douglas-Peucker over ring[first..last] (indices modulo the ring size),
// marking the vertices kept; iterative, so that a chain of a million
// vertices needs no deep recursion.
struct Thinning {
  const Ring& ring;
  double per_lon, per_lat, tolerance;
  std::vector<char>& keep;

  double DistanceToLine(const LonLat& p, const LonLat& a, const LonLat& b) const {
    const double dx = (b.lon - a.lon) * per_lon, dy = (b.lat - a.lat) * per_lat;
    const double px = (p.lon - a.lon) * per_lon, py = (p.lat - a.lat) * per_lat;
    const double len = std::hypot(dx, dy);
    // Coinciding ends define no line; the distance to that point stands in for it.
    if (len == 0) return std::hypot(px, py);
    return std::fabs(dx * py - dy * px) / len;
  }

  // The value of last may be n, which the modulo turns into vertex 0, so the closing chain is
  // handled like any other.
  void KeepFurthest(std::size_t first, std::size_t last) {
    const std::size_t n = ring.size();
    std::vector<std::pair<std::size_t, std::size_t>> spans{{first, last}};
    while (!spans.empty()) {
      const auto [a, b] = spans.back();
      spans.pop_back();
      double furthest = -1;
      std::size_t at = a;
      for (std::size_t k = a + 1; k < b; ++k) {
        const double d = DistanceToLine(ring[k % n], ring[a % n], ring[b % n]);
        if (d > furthest) {
          furthest = d;
          at = k;
        }
      }
      // If at is still a, the span has no inner vertex. Otherwise at lies strictly between the
      // ends, so both new spans are shorter and the loop ends.
      if (at == a || furthest <= tolerance) continue;
      keep[at % n] = 1;
      spans.push_back({a, at});
      spans.push_back({at, b});
    }
  }
};

}  // namespace

void Simplify(Ring& ring, double tolerance_m, double per_lon, double per_lat) {
  const std::size_t n = ring.size();
  if (n < 4) return;
  // A closed ring has no end points to start from, so vertex 0 and the vertex furthest from it
  // split it into two chains. A ring thinner than the tolerance can come out with just these two.
  std::size_t far = 0;
  double far_d = -1;
  for (std::size_t k = 1; k < n; ++k) {
    const double d = std::hypot((ring[k].lon - ring[0].lon) * per_lon, (ring[k].lat - ring[0].lat) * per_lat);
    if (d > far_d) {
      far_d = d;
      far = k;
    }
  }
  std::vector<char> keep(n, 0);
  keep[0] = keep[far] = 1;
  Thinning t{ring, per_lon, per_lat, tolerance_m, keep};
  t.KeepFurthest(0, far);
  t.KeepFurthest(far, n);
  Ring kept;
  for (std::size_t k = 0; k < n; ++k)
    if (keep[k]) kept.push_back(ring[k]);
  // Thinning refers to ring itself, so the ring is replaced only after both chains are done.
  ring = std::move(kept);
}

// Only successive repeats go; a position the ring returns to later stays. A, B, B, A becomes A, B,
// and a ring of one repeated position shrinks to a single one.
Ring OpenRing(const Ring& ring) {
  Ring out;
  for (const LonLat& p : ring)
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  while (out.size() > 1 && out.back() == out.front()) out.pop_back();
  return out;
}

bool CrossesItself(const Ring& ring) {
  const std::size_t n = ring.size();
  // In a triangle every two edges are neighbours, so nothing is left to test.
  if (n < 4) return false;
  const Extent e = ExtentOf(ring);
  // About one edge per bucket on a square grid over the extent.
  const std::size_t side = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::sqrt(static_cast<double>(n))), 1, 2048);
  // The lower limit keeps the divisions below from dividing by zero when the ring has no width or
  // height.
  const double w = std::max(e.east - e.west, 1e-12), h = std::max(e.north - e.south, 1e-12);
  auto column = [&](double lon) {
    // The easternmost position would land in column side, one past the last, so it is pulled back
    // to side - 1.
    return std::min(side - 1, static_cast<std::size_t>((lon - e.west) / w * side));
  };
  auto row = [&](double lat) {
    return std::min(side - 1, static_cast<std::size_t>((lat - e.south) / h * side));
  };
  std::vector<std::vector<std::size_t>> buckets(side * side);
  for (std::size_t i = 0; i < n; ++i) {
    const LonLat& a = ring[i];
    const LonLat& b = ring[(i + 1) % n];
    // An edge enters every bucket its bounding rectangle touches, so two edges that meet share at
    // least one bucket. A pair may be tested more than once, which does not change the answer.
    const std::size_t c0 = column(std::min(a.lon, b.lon)), c1 = column(std::max(a.lon, b.lon));
    const std::size_t r0 = row(std::min(a.lat, b.lat)), r1 = row(std::max(a.lat, b.lat));
    for (std::size_t r = r0; r <= r1; ++r)
      for (std::size_t c = c0; c <= c1; ++c) buckets[r * side + c].push_back(i);
  }
  for (const std::vector<std::size_t>& edges : buckets) {
    for (std::size_t x = 0; x < edges.size(); ++x) {
      for (std::size_t y = x + 1; y < edges.size(); ++y) {
        // Edges were entered in ascending order, so i < j holds here, and the neighbour test
        // relies on it.
        const std::size_t i = edges[x], j = edges[y];
        // Neighbours share a vertex; that alone is no crossing.
        if (j == i + 1 || (i == 0 && j == n - 1)) continue;
        if (EdgesCross(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return true;
      }
    }
  }
  return false;
}

Extent ExtentOf(const Ring& ring) {
  // Starts inverted so that the first vertex sets all four bounds; an empty ring returns it
  // unchanged, with west greater than east.
  Extent e{180, 90, -180, -90};
  for (const LonLat& p : ring) {
    e.west = std::min(e.west, p.lon);
    e.east = std::max(e.east, p.lon);
    e.south = std::min(e.south, p.lat);
    e.north = std::max(e.north, p.lat);
  }
  return e;
}

// Strict comparisons: an extent that only touches the box edge does not overlap it, while Within
// accepts one that reaches the edge exactly.
bool Overlaps(const Extent& e, const Box& b) {
  return e.west < b.east && e.east > b.west && e.south < b.north && e.north > b.south;
}

bool Within(const Extent& e, const Box& b) {
  return e.west >= b.west && e.east <= b.east && e.south >= b.south && e.north <= b.north;
}

Ring ClipToBox(const Ring& ring, const Box& box) {
  // Positions on the border count as inside. Each pass clips what the one before left, and an
  // empty result passes through the rest unchanged.
  Ring r = ClipHalf(ring, [&](const LonLat& p) { return p.lon >= box.west; },
                    [&](const LonLat& a, const LonLat& b) { return AtLon(a, b, box.west); });
  r = ClipHalf(r, [&](const LonLat& p) { return p.lon <= box.east; },
               [&](const LonLat& a, const LonLat& b) { return AtLon(a, b, box.east); });
  r = ClipHalf(r, [&](const LonLat& p) { return p.lat >= box.south; },
               [&](const LonLat& a, const LonLat& b) { return AtLat(a, b, box.south); });
  r = ClipHalf(r, [&](const LonLat& p) { return p.lat <= box.north; },
               [&](const LonLat& a, const LonLat& b) { return AtLat(a, b, box.north); });
  // A vertex lying exactly on a border can be added both as the crossing and as itself; OpenRing
  // drops such repeats.
  return OpenRing(r);
}

}  // namespace kav::import
