// Completing a polygon across areas: the remainder list becomes a new
// outline in the neighbouring area in which it starts, and is traced there
// with the same steps as any outline.
#include <cmath>

#include "clip/area_border.h"
#include "clip/clip.h"
#include "lwm/cells.h"

namespace kav {

namespace {

// Point 255 of one area is point 0 of the next.
constexpr int kAreaShift = 255;
constexpr int kAreasPerCell = 32;

// No position on the globe lies further from any area than this, in point
// units (the globe is 768 x 8160 units wide); a remainder value beyond it,
// or one that is no number, comes from input outside the globe.
constexpr float kFarthestPoint = 16777216;  // 2^24, below which floats are exact

bool Representable(float v) { return std::isfinite(v) && std::fabs(v) <= kFarthestPoint; }

// Copies the remainder list into the work list, dropping a point equal to
// the one kept just before it; returns the number of work points, or 0 when
// a value cannot be a point position.
int CopyRemainder(State& s) {
  for (int k = 1; k <= s.iStu3; ++k)
    if (!Representable(s.RestX[k]) || !Representable(s.RestY[k])) return 0;
  int n = 1;
  s.ReclipX[1] = static_cast<std::int32_t>(std::nearbyint(s.RestX[1]));
  s.ReclipY[1] = static_cast<std::int32_t>(std::nearbyint(s.RestY[1]));
  s.X1 = s.RestX[1];
  s.Y1 = s.RestY[1];
  for (int k = 2; k <= s.iStu3; ++k) {
    if (s.RestX[k] == s.X1 && s.RestY[k] == s.Y1) continue;
    ++n;
    s.ReclipX[n] = static_cast<std::int32_t>(std::nearbyint(s.RestX[k]));
    s.ReclipY[n] = static_cast<std::int32_t>(std::nearbyint(s.RestY[k]));
    s.X1 = s.RestX[k];
    s.Y1 = s.RestY[k];
  }
  return n;
}

void ShiftWork(GrowList<std::int32_t>& v, int n, int by) {
  for (int k = 1; k <= n; ++k) v[k] += by;
}

// Brings an area index that left 0..31 back into range through its cell.
void Carry(float& area, float& cell) {
  if (area < 0) {
    cell -= 1;
    area += kAreasPerCell;
  }
  if (area > kAreasPerCell - 1) {
    cell += 1;
    area -= kAreasPerCell;
  }
}

// The neighbour in which the remainder starts, chosen from its first point F
// and the next point S: F beyond a border, or on it with S not back inside.
void MoveToNeighbour(State& s, int n) {
  const std::int32_t fx = s.ReclipX[1], fy = s.ReclipY[1];
  const std::int32_t sx = n >= 2 ? s.ReclipX[2] : fx;  // all points equal: S = F
  const std::int32_t sy = n >= 2 ? s.ReclipY[2] : fy;
  if (fy > 255 || (fy == 255 && sy >= 255)) {
    s.CelAreaY += 1;
    ShiftWork(s.ReclipY, n, -kAreaShift);
  } else if (fy < 0 || (fy == 0 && sy <= 0)) {
    s.CelAreaY -= 1;
    ShiftWork(s.ReclipY, n, kAreaShift);
  }
  if (fx > 255 || (fx == 255 && sx >= 255)) {
    s.CelAreaX += 1;
    ShiftWork(s.ReclipX, n, -kAreaShift);
  } else if (fx < 0 || (fx == 0 && sx <= 0)) {
    s.CelAreaX -= 1;
    ShiftWork(s.ReclipX, n, kAreaShift);
  }
  Carry(s.CelAreaY, s.YCell);
  Carry(s.CelAreaX, s.XCell);
}

}  // namespace

void ReclipRest(State& s) {
  const int n = CopyRemainder(s);
  s.iStu3 = 0;
  s.iStu3alt = 0;
  if (n == 0) {
    Warn(s, s.OutlineLine,
         "outline reaches beyond the globe; the rest of it is dropped");
    s.iStu2 = 0;
    return;
  }
  MoveToNeighbour(s, n);

  s.iStu2 = 0;
  s.CelAOldX = s.CelAreaX;
  s.CelAOldY = s.CelAreaY;
  if (s.YCell != s.YCelOld || s.XCell != s.XCelOld) {
    EndCell(s);
    StartCell(s);
  }
  s.YCelOld = s.YCell;
  s.XCelOld = s.XCell;

  for (int k = 1; k <= n; ++k) {
    ++s.iStu2;
    s.PolyX[s.iStu2] = static_cast<float>(s.ReclipX[k]);
    s.PolyY[s.iStu2] = static_cast<float>(s.ReclipY[k]);
    s.XCellP = s.PolyX[s.iStu2];
    s.YCellP = s.PolyY[s.iStu2];
    ClipDispatch(s);
  }
}

}  // namespace kav
