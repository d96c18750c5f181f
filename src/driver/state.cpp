/*
 * Puts fixed starting values into the grid constants and -1 into both old-cell fields.
 */
#include "driver/state.h"

namespace kav {

void SetStartingValues(GridConstants& grid, CellBook& book) {
  grid.Pi = 3.1415927f;
  grid.MetPerDegLon = 20037500.0 / 180.0;
  grid.MetPerDegLat = 20003500.0 / 180.0;
  book.XCelOld = -1;
  book.YCelOld = -1;
  grid.GridDiv = 8;
}

}  // namespace kav
