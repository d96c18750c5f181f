/*
 * Turns the recorded bracket-and-number text of a geometry into polygons, rings and positions once
 * the geometry type is known. A cursor walks the shape by recursive descent, one method per
 * nesting level, and draws a value from the number list for each n it passes. The first mismatch
 * or bad value sets the reason, and the false result passes up through the callers, leaving the
 * output partly filled.
 */
#include "import/coordinate_text.h"

#include <cmath>
#include <cstdio>

namespace kav::import {

namespace {

// A cursor over the shape text and the numbers; every step that does not
// find what the geometry needs sets why and returns false.
struct Cursor {
  const std::string& shape;
  const std::vector<double>& numbers;
  std::size_t at = 0, number = 0;
  std::string& why;
  const char* nesting;

  bool Take(char c) {
    if (at < shape.size() && shape[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool Fail(const std::string& w) {
    why = w;
    return false;
  }
  bool Nesting() { return Fail(std::string("coordinates are not nested as ") + nesting); }

  bool Position(LonLat& p, std::size_t ring, std::size_t index) {
    if (!Take('[')) return Nesting();
    std::size_t count = 0;
    double v[2] = {0, 0};
    // Number records an n and a value together, so the two indexes stay in step only if surplus
    // values are consumed too: [5,50,300] stores 5 and 50 and passes over 300.
    while (Take('n')) {
      if (count < 2) v[count] = numbers[number];
      ++count;
      ++number;
    }
    if (!Take(']')) return Nesting();
    const std::string where = "position " + std::to_string(index + 1) + " of ring " +
                              std::to_string(ring + 1);
    if (count < 2) return Fail(where + " has fewer than two numbers");
    char text[96];
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused as well.
    if (!(v[0] >= -180 && v[0] <= 180)) {
      std::snprintf(text, sizeof text, " has longitude %.9g, outside -180 to 180", v[0]);
      return Fail(where + text);
    }
    if (!(v[1] >= -90 && v[1] <= 90)) {
      std::snprintf(text, sizeof text, " has latitude %.9g, outside -90 to 90", v[1]);
      return Fail(where + text);
    }
    p = {v[0], v[1]};
    return true;
  }

  bool Ring(kav::import::Ring& r, std::size_t ring) {
    if (!Take('[')) return Nesting();
    // An empty array ends the loop at once and passes as a ring without positions.
    while (at < shape.size() && shape[at] == '[') {
      LonLat p;
      if (!Position(p, ring, r.size())) return false;
      r.push_back(p);
    }
    return Take(']') || Nesting();
  }

  bool Polygon(PolygonRings& rings, std::size_t& ring_number) {
    if (!Take('[')) return Nesting();
    while (at < shape.size() && shape[at] == '[') {
      rings.emplace_back();
      if (!Ring(rings.back(), ring_number++)) return false;
    }
    return Take(']') || Nesting();
  }
};

}  // namespace

bool CoordinateText::ReadPolygons(bool multi, std::vector<PolygonRings>& out,
                                  std::string& why) const {
  Cursor c{shape_, numbers_, 0, 0, why,
           multi ? "a MultiPolygon takes them (polygons of rings of positions)"
                 : "a Polygon takes them (rings of positions)"};
  out.clear();
  // Rings are numbered through the whole geometry, as a reader counts them.
  std::size_t ring_number = 0;
  if (!multi) {
    out.emplace_back();
    if (!c.Polygon(out.back(), ring_number)) return false;
  } else {
    if (!c.Take('[')) return c.Nesting();
    while (c.at < shape_.size() && shape_[c.at] == '[') {
      out.emplace_back();
      if (!c.Polygon(out.back(), ring_number)) return false;
    }
    if (!c.Take(']')) return c.Nesting();
  }
  // A second coordinates member in the same object is appended to the first, and its brackets
  // would be left over here.
  return c.at == shape_.size() || c.Nesting();
}

}  // namespace kav::import
