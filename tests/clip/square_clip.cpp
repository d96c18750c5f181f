/*
 * Cuts a polygon to one unit square in four half-plane passes, each working on the ring the last
 * one left, then measures the rest by the shoelace sum. Both loops start with the edge from the
 * last point to the first, so rings need no repeated closing point.
 */
#include "clip/square_clip.h"

#include <cmath>

namespace kav::test {

namespace {

// Keeps the part of p on the side of one axis-parallel line where
// (axis value - at) * sense >= 0.
GPolygon KeepSide(const GPolygon& p, bool on_x, double at, double sense) {
  GPolygon out;
  auto value = [&](GPt q) { return ((on_x ? q.x : q.y) - at) * sense; };
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const GPt a = p[j], b = p[i];
    const double va = value(a), vb = value(b);
    if ((va >= 0) != (vb >= 0)) {
      // Exactly one end is negative, so the divisor is never zero: va = -2 and vb = 6 give t =
      // 0.25.
      const double t = va / (va - vb);
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    if (vb >= 0) out.push_back(b);
  }
  return out;
}

}  // namespace

double SignedArea(const GPolygon& p) {
  double a = 0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    a += p[j].x * p[i].y - p[i].x * p[j].y;
  return a / 2;
}

double AreaInSquare(const GPolygon& p, long col, long row) {
  GPolygon q = p;
  q = KeepSide(q, true, col, 1);
  if (!q.empty()) q = KeepSide(q, true, col + 1, -1);
  if (!q.empty()) q = KeepSide(q, false, row, 1);
  if (!q.empty()) q = KeepSide(q, false, row + 1, -1);
  return q.size() < 3 ? 0 : std::fabs(SignedArea(q));
}

}  // namespace kav::test
