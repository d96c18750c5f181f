// The land/water-mask grid: 768 x 512 cells, 32 x 32 areas per cell, 255
// point units per area side; y runs southward at every level. These two
// procedures are the only conversions from degrees to the grid.
#pragma once

namespace kav {

// Cell, area in the cell and point coordinates (0..254) of a position.
void LocateVertex(double lon, double lat, float& XCellP, float& YCellP, float& XCell, float& YCell,
                  float& CelAreaX, float& CelAreaY);
// Point coordinates of a position measured from the north-west corner of
// the given area of the given cell; any sign and size.
void PointInArea(double lon, double lat, float& XCellP, float& YCellP, float XCell, float YCell,
                 float CelAOldX, float CelAOldY);

// Positions beyond one turn of the globe east or west, or half a turn north
// or south, come only from nonsense offsets or scales; tracing towards them
// would densify segments of unbounded length, so the outline handlers refuse
// such vertices. Anything within these bounds is placed as the formulas give.
constexpr double kMaxTracedLon = 360;
constexpr double kMaxTracedLat = 180;
bool OnGlobe(double lon, double lat);

}  // namespace kav
