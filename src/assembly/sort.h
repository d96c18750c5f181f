// Sorting the cell list and the area list of one cell.
#pragma once

#include "driver/state.h"

namespace kav {

// Orders CellX/CellY(1..CellCount) by row, then column (north to south,
// west to east) and finds the bounds MinCellX .. MaxCellY.
void SortCells(State& s);
// Orders AreaX/AreaY(1..iArea) by area row, then area column, and keeps
// each area once.
void SortArea(State& s);

}  // namespace kav
