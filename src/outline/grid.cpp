#include "outline/grid.h"

#include <cmath>

namespace kav {

namespace {

// Position in cell units: columns from 180 degrees west eastward, rows from
// the North Pole southward.
double CellColumn(double lon) { return (lon * 768 + 138240) / 360; }
double CellRow(double lat) { return (90 - lat) * 512 / 180; }

// Point units from the western (northern) edge of area `area`, measured in
// area units from the edge of the cell.
float PointUnits(double area_units, float area) {
  return static_cast<float>(std::floor((area_units - area) * 255));
}

}  // namespace

void LocateVertex(double lon, double lat, float& XCellP, float& YCellP, float& XCell, float& YCell,
                  float& CelAreaX, float& CelAreaY) {
  const double x_cell_pos = CellColumn(lon);
  const double y_cell_pos = CellRow(lat);
  const double x_cell = std::floor(x_cell_pos);
  const double y_cell = std::floor(y_cell_pos);
  const double x_punkt3 = (x_cell_pos - x_cell) * 32;
  const double y_punkt3 = (y_cell_pos - y_cell) * 32;
  XCell = static_cast<float>(x_cell);
  YCell = static_cast<float>(y_cell);
  CelAreaX = static_cast<float>(std::floor(x_punkt3));
  CelAreaY = static_cast<float>(std::floor(y_punkt3));
  XCellP = PointUnits(x_punkt3, CelAreaX);
  YCellP = PointUnits(y_punkt3, CelAreaY);
}

void PointInArea(double lon, double lat, float& XCellP, float& YCellP, float XCell, float YCell,
                 float CelAOldX, float CelAOldY) {
  const double x_punkt3 = (CellColumn(lon) - XCell) * 32;
  const double y_punkt3 = (CellRow(lat) - YCell) * 32;
  XCellP = PointUnits(x_punkt3, CelAOldX);
  YCellP = PointUnits(y_punkt3, CelAOldY);
}

bool OnGlobe(double lon, double lat) {
  return std::isfinite(lon) && std::isfinite(lat) && std::fabs(lon) <= kMaxTracedLon &&
         std::fabs(lat) <= kMaxTracedLat;
}

}  // namespace kav
