// Polygons in global area units and their exact part in one area's square:
// the reference against which the tests measure the records.
#pragma once

#include <vector>

namespace kav::test {

// A point in global area units: x eastward from 180 W, y southward from
// the North Pole, one unit per area side.
struct GPt {
  double x, y;
};
using GPolygon = std::vector<GPt>;

// Signed area of the closed polygon.
double SignedArea(const GPolygon& p);

// The winding area, in area squares, of the part of polygon p that lies in
// the square of area (col, row): p clipped to the square's four half-planes
// (Sutherland-Hodgman, exact for a convex window), its signed area.
double AreaInSquare(const GPolygon& p, long col, long row);

}  // namespace kav::test
