#include "outline/grid.h"

namespace kav {

void LocateVertex(double, double, float& XCellP, float& YCellP, float& XCell, float& YCell,
                  float& CelAreaX, float& CelAreaY) {
  XCellP = YCellP = XCell = YCell = CelAreaX = CelAreaY = 0;
}

void PointInArea(double, double, float& XCellP, float& YCellP, float, float, float, float) {
  XCellP = YCellP = 0;
}

}  // namespace kav
