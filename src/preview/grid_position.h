// The way back from the land/water-mask grid to degrees: cell, area and
// point units of an output file to longitude and latitude.
#pragma once

#include "lwm/grid_units.h"

namespace kav::preview {

// Grid units of one area side: 32 areas per cell, 768 x 512 cells.
constexpr int kAreasPerCell = kAreasPerCellSide;
constexpr int kPointsPerArea = kAreaUnits;
constexpr int kCellColumns = 768;
constexpr int kCellRows = 512;

struct GeoPoint {
  double lon = 0;
  double lat = 0;
};

// Positions on the whole grid in area units: x eastward from 180 W, y
// southward from the North Pole.
double LonOfGridX(double area_x);
double LatOfGridY(double area_y);

// A vertex of a record: point units inside an area of a cell.
GeoPoint VertexPosition(int cell_col, int cell_row, int area_col, int area_row, double x,
                        double y);

// The north-west corner of an area of a cell.
GeoPoint AreaCorner(int cell_col, int cell_row, int area_col, int area_row);

}  // namespace kav::preview
