// Areas that lie wholly inside an outline and that the outline does not
// touch get no piece from the clipping; they are filled with a full-square
// record of the outline's kind.
#pragma once

#include <vector>

#include "driver/state.h"

namespace kav {

// An area by its global column (eastward from 180 W) and row (southward
// from the North Pole), 32 per cell.
struct GlobalArea {
  long col = 0;
  long row = 0;
  bool operator==(const GlobalArea&) const = default;
};

// The areas whose centre lies inside the closed outline (even-odd rule) and
// whose closed square no segment of it touches, by row, then column.
// Stops after max_areas areas; *capped tells whether it did.
std::vector<GlobalArea> EnclosedAreas(const std::vector<double>& lon,
                                      const std::vector<double>& lat, long max_areas,
                                      bool* capped);

// Writes the fill records for the outline in OutlineLon / OutlineLat into
// the blocks of their cells; kind_sel selects the kind line as for the
// outline's own records.
void FillEnclosedAreas(State& s, int kind_sel);

}  // namespace kav
