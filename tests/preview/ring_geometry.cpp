/*
 * Tests a pixel position against a ring by walking its edges, the last point joined to the first,
 * so the ring need not repeat it.
 */
#include "preview/ring_geometry.h"

#include <algorithm>
#include <cmath>

namespace kav::test {

bool Inside(const std::vector<Px>& ring, Px p) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Px a = ring[i], b = ring[j];
    // The first test also keeps b.y - a.y from being zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      in = !in;
  }
  return in;
}

double DistanceToRing(const std::vector<Px>& ring, Px p) {
  double best = 1e300;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Px a = ring[j], b = ring[i];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A repeated point gives len2 0, and t = 0 then measures to that point.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

}  // namespace kav::test
