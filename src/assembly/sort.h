// Sorting the cell list and the area list of one cell.
#pragma once

#include "driver/state.h"

namespace kav {

void SortCells(State& s);
void SortArea(State& s);

}  // namespace kav
