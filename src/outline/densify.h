// Densifying a segment on the fine grid, which divides every area side into
// GridDiv parts: intermediate points where the segment crosses the grid
// lines of the direction (columns or rows) that it crosses more often.
#pragma once

#include "outline/outline_parts.h"

namespace kav {

// From the previous vertex (XStaPos1, YStaPos1) to the new one (XContPos,
// YContPos): sets the fine-grid indices Xanf, Xend, Yanf, Yend, the line Aa,
// Bb and the intermediate points XPunkt, YPunkt 1..jj in travel order.
void Densify(float grid_div, const OutlineTrace& t, ContinuationValues& c, ContinuationPoints& p);

// Puts the intermediate points 1..jj into travel order: a selection sort by
// longitude (eastward smallest first, westward largest first), or for a
// segment along a meridian by latitude alone; on equal keys the later
// element wins.
void OrderPoints(const OutlineTrace& t, const ContinuationValues& c, ContinuationPoints& p);

}  // namespace kav
