/*
 * Turns cell, area and point units into degrees by first forming one position in area units over
 * the whole grid, then scaling it.
 */
#include "preview/grid_position.h"

namespace kav::preview {

// 768 cells span 360 degrees, 0.46875 each: area_x 12288 is cell 384, which gives longitude 0.
double LonOfGridX(double area_x) {
  return area_x / kAreasPerCell * 360.0 / kCellColumns - 180.0;
}

double LatOfGridY(double area_y) {
  return 90.0 - area_y / kAreasPerCell * 180.0 / kCellRows;
}

GeoPoint VertexPosition(int cell_col, int cell_row, int area_col, int area_row, double x,
                        double y) {
  const double gx = double(cell_col) * kAreasPerCell + area_col + x / kPointsPerArea;
  const double gy = double(cell_row) * kAreasPerCell + area_row + y / kPointsPerArea;
  return {LonOfGridX(gx), LatOfGridY(gy)};
}

GeoPoint AreaCorner(int cell_col, int cell_row, int area_col, int area_row) {
  return VertexPosition(cell_col, cell_row, area_col, area_row, 0, 0);
}

}  // namespace kav::preview
