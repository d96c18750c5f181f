// A ring placed as the tool will read it back: a RefPoint at the centre of
// the ring's extent and every vertex as an offset in whole centimetres east
// and north of it, computed with the tool's own metres per degree at the
// RefPoint latitude as the tool reads that latitude from its text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/geojson_reader.h"
#include "outline/outline_parts.h"

namespace kav::import {

struct Offset {
  std::int64_t east = 0, north = 0;  // centimetres
  friend bool operator==(const Offset&, const Offset&) = default;
};

struct PlacedRing {
  std::string lat_token, lon_token;  // "N47.123456789", "W8.500000000"
  std::vector<Offset> points;
};

PlacedRing PlaceRing(const Ring& open_ring, const GridConstants& grid);

// Drops repeated vertices and vertices on the straight line through their
// neighbours (a spike that runs out and back along one line included), all
// round the closed ring, so that what is left has no vertex the tool would
// only drop or trace along a line again.
void Tidy(std::vector<Offset>& ring);

// Signed area in square metres, positive when the ring runs counter-clockwise
// on the map (east to the right, north up).
double AreaSquareMetres(const std::vector<Offset>& ring);

}  // namespace kav::import
