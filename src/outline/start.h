// Outline start statements.
#pragma once

#include "outline/outline_parts.h"

namespace kav {

// Metres per degree of longitude at latitude lat, as every outline start
// turns east offsets into longitudes for its whole outline.
double MetPerDegLonAt(const GridConstants& g, double lat);

// RoadStart, RiverStart and RoadMoveTo: rewritten into the RRStart form, then started.
void RewriteStart(OutlineParts& s);
// RRStart: finishes the pending outline and starts a new one.
void StartOutline(OutlineParts& s);
// Opens a new polygon list at the previous vertex (XStaPos1, YStaPos1), in
// that vertex's own area and cell, for an outline whose pieces have all been
// written out (by a RefPoint) while it goes on. Measured against the record
// area the trace ended in, the next point could lie outside it with no
// inside point before it, and would then reach a record unclipped.
void ResumeOutline(OutlineParts& s);

}  // namespace kav
