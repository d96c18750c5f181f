/*
 * Turns a ring in degrees into whole-centimetre offsets from the centre of its extent, and cleans
 * and measures rings in that form. PlaceRing does the conversion; Tidy and AreaSquareMetres need
 * only the offsets, and both treat the last vertex as joined to the first. Rounding to centimetres
 * can make vertices coincide or fall on one line, so Tidy has work to do even on a ring that had
 * no such vertices in degrees.
 */
#include "import/placed_ring.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "import/ring_shape.h"
#include "outline/start.h"
#include "statements/position_token.h"

namespace kav::import {

namespace {

// Nine decimals of a degree are about a tenth of a millimetre.
std::string DegreeToken(double v, char positive, char negative) {
  char text[48];
  // The letter carries the sign, so the digits come from the absolute value: -8.5 with 'E' and 'W'
  // gives W8.500000000. Zero takes the positive letter.
  text[0] = v < 0 ? negative : positive;
  const auto r = std::to_chars(text + 1, text + sizeof text, std::fabs(v), std::chars_format::fixed, 9);
  return std::string(text, r.ptr);
}

// Twice the signed area of the triangle a, b, c: zero when the three lie on one line, as (0,0),
// (100,0), (200,0) do.
long double Cross(const Offset& a, const Offset& b, const Offset& c) {
  const long double abx = static_cast<long double>(b.east - a.east);
  const long double aby = static_cast<long double>(b.north - a.north);
  const long double acx = static_cast<long double>(c.east - a.east);
  const long double acy = static_cast<long double>(c.north - a.north);
  return abx * acy - aby * acx;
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

void Tidy(std::vector<Offset>& ring) {
  std::vector<Offset> out;
  out.reserve(ring.size());
  // Dropping one vertex can expose another, so the tail is tested until it holds still: after A,
  // B, A the middle B goes first, then one of the two equal A's.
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
  // Fewer than three vertices enclose nothing, so callers get an empty ring instead of a remnant.
  if (out.size() < 3) out.clear();
  ring = std::move(out);
}

double AreaSquareMetres(const std::vector<Offset>& ring) {
  long double twice = 0;
  for (std::size_t k = 0, n = ring.size(); k < n; ++k) {
    const Offset& a = ring[k];
    const Offset& b = ring[(k + 1) % n];
    // Shoelace sum in square centimetres; a counter-clockwise square of side 100 sums to 20000,
    // which gives 1 square metre.
    twice += static_cast<long double>(a.east) * b.north - static_cast<long double>(b.east) * a.north;
  }
  return static_cast<double>(twice / 2 / 10000);
}

}  // namespace kav::import
