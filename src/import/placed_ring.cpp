#include "import/placed_ring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "import/ring_shape.h"
#include "outline/start.h"
#include "statements/position_token.h"

namespace kav::import {

namespace {

// Nine decimals of a degree are about a tenth of a millimetre.
std::string DegreeToken(double v, char positive, char negative) {
  char text[48];
  text[0] = v < 0 ? negative : positive;
  const auto r = std::to_chars(text + 1, text + sizeof text, std::fabs(v), std::chars_format::fixed, 9);
  return std::string(text, r.ptr);
}

long double Cross(const Offset& a, const Offset& b, const Offset& c) {
  const long double abx = static_cast<long double>(b.east - a.east);
  const long double aby = static_cast<long double>(b.north - a.north);
  const long double acx = static_cast<long double>(c.east - a.east);
  const long double acy = static_cast<long double>(c.north - a.north);
  return abx * acy - aby * acx;
}

double DistanceToLine(const Offset& p, const Offset& a, const Offset& b) {
  const double dx = static_cast<double>(b.east - a.east), dy = static_cast<double>(b.north - a.north);
  const double px = static_cast<double>(p.east - a.east), py = static_cast<double>(p.north - a.north);
  const double len = std::hypot(dx, dy);
  if (len == 0) return std::hypot(px, py);
  return std::fabs(dx * py - dy * px) / len;
}

// Douglas-Peucker over ring[first..last] (indices modulo the ring size),
// marking the vertices kept; iterative, so that a chain of a million
// vertices needs no deep recursion.
void KeepFurthest(const std::vector<Offset>& ring, std::size_t first, std::size_t last,
                  double tolerance, std::vector<char>& keep) {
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
    if (at == a || furthest <= tolerance) continue;
    keep[at % n] = 1;
    spans.push_back({a, at});
    spans.push_back({at, b});
  }
}

}  // namespace

PlacedRing PlaceRing(const Ring& open_ring, const GridConstants& grid) {
  const Extent e = ExtentOf(open_ring);
  PlacedRing placed;
  placed.lat_token = DegreeToken((e.south + e.north) / 2, 'N', 'S');
  placed.lon_token = DegreeToken((e.west + e.east) / 2, 'E', 'W');
  // The centre as the tool reads it from the tokens, so that the offsets
  // are measured from the point the tool measures them from.
  const double lat = ReadPositionToken(placed.lat_token + " ", 'n', 's');
  const double lon = ReadPositionToken(placed.lon_token + " ", 'e', 'w');
  const double per_lon = MetPerDegLonAt(grid, lat);
  placed.points.reserve(open_ring.size());
  for (const LonLat& p : open_ring)
    placed.points.push_back({std::llround((p.lon - lon) * per_lon * 100),
                             std::llround((p.lat - lat) * grid.MetPerDegLat * 100)});
  return placed;
}

void Simplify(std::vector<Offset>& ring, double tolerance_cm) {
  const std::size_t n = ring.size();
  if (n < 4) return;
  std::size_t far = 0;
  double far_d = -1;
  for (std::size_t k = 1; k < n; ++k) {
    const double d = std::hypot(static_cast<double>(ring[k].east - ring[0].east),
                                static_cast<double>(ring[k].north - ring[0].north));
    if (d > far_d) {
      far_d = d;
      far = k;
    }
  }
  std::vector<char> keep(n, 0);
  keep[0] = keep[far] = 1;
  KeepFurthest(ring, 0, far, tolerance_cm, keep);
  KeepFurthest(ring, far, n, tolerance_cm, keep);
  std::vector<Offset> kept;
  for (std::size_t k = 0; k < n; ++k)
    if (keep[k]) kept.push_back(ring[k]);
  ring = std::move(kept);
}

void Tidy(std::vector<Offset>& ring) {
  std::vector<Offset> out;
  out.reserve(ring.size());
  auto settle = [&out] {
    for (;;) {
      const std::size_t m = out.size();
      if (m >= 2 && out[m - 1] == out[m - 2]) {
        out.pop_back();
      } else if (m >= 3 && Cross(out[m - 3], out[m - 2], out[m - 1]) == 0) {
        out.erase(out.end() - 2);
      } else {
        return;
      }
    }
  };
  for (const Offset& p : ring) {
    out.push_back(p);
    settle();
  }
  // Round the closing: the last vertices against the first ones.
  for (bool changed = true; changed && out.size() >= 3;) {
    changed = false;
    const std::size_t m = out.size();
    if (out[m - 1] == out[0]) {
      out.pop_back();
      changed = true;
    } else if (Cross(out[m - 2], out[m - 1], out[0]) == 0) {
      out.pop_back();
      changed = true;
    } else if (Cross(out[m - 1], out[0], out[1]) == 0) {
      out.erase(out.begin());
      changed = true;
    }
  }
  if (out.size() < 3) out.clear();
  ring = std::move(out);
}

double AreaSquareMetres(const std::vector<Offset>& ring) {
  long double twice = 0;
  for (std::size_t k = 0, n = ring.size(); k < n; ++k) {
    const Offset& a = ring[k];
    const Offset& b = ring[(k + 1) % n];
    twice += static_cast<long double>(a.east) * b.north - static_cast<long double>(b.east) * a.north;
  }
  return static_cast<double>(twice / 2 / 10000);
}

}  // namespace kav::import
