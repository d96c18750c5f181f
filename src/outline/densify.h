// Densifying a segment on the fine grid, which divides every area side into
// GridDiv parts: intermediate points where the segment crosses the grid
// lines of the direction (columns or rows) that it crosses more often.
#pragma once

#include "driver/state.h"

namespace kav {

// From the previous vertex (XStaPos1, YStaPos1) to the new one (XContPos,
// YContPos): sets the fine-grid indices Xanf, Xend, Yanf, Yend, the line Aa,
// Bb and the intermediate points XPunkt, YPunkt 1..jj in travel order.
void Densify(State& s);

}  // namespace kav
