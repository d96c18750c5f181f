// Rings in longitude and latitude: the cleaning every ring gets before it
// is placed, the test for rings that cross themselves, and the box that
// limits what is imported.
#pragma once

#include "import/geojson_reader.h"

namespace kav::import {

// The ring without repeated positions and without its closing position:
// the tool closes every point list on its first point itself.
Ring OpenRing(const Ring& ring);

// Whether two edges of the open ring cross properly or overlap along a
// stretch. Edges that meet at a shared vertex, touch at a vertex, or fold
// back on their neighbour (a spike) do not count: the tool fills such rings
// as drawn. Edges are bucketed on a grid over the ring's extent, so a
// coastline of n vertices is tested in about n steps, not n * n.
bool CrossesItself(const Ring& ring);

// Douglas-Peucker on the closed open ring: keeps the vertices further than
// tolerance_m from the line through the vertices kept around them, with
// distances in metres on the plane the tool maps degrees to near the ring
// (per_lon and per_lat metres per degree). The first vertex and the one
// furthest from it always stay.
void Simplify(Ring& ring, double tolerance_m, double per_lon, double per_lat);

struct Extent {
  double west = 0, south = 0, east = 0, north = 0;
};
Extent ExtentOf(const Ring& ring);

// The box of --box W,S,E,N in degrees.
struct Box {
  double west = -180, south = -90, east = 180, north = 90;
};
bool Overlaps(const Extent& e, const Box& b);
bool Within(const Extent& e, const Box& b);

// The part of the open ring inside the box: the ring is clipped against the
// four box edges in turn (Sutherland-Hodgman), so that where it leaves the
// box it runs along the box edge to where it comes back. The result is one
// open ring; where the ring leaves and comes back over one edge more than
// once, its pieces are joined by stretches along that edge that enclose no
// area. Fewer than three positions when nothing of the ring is inside.
Ring ClipToBox(const Ring& ring, const Box& box);

}  // namespace kav::import
