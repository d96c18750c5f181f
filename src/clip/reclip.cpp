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
  int n = 0;
  for (int k = 1; k <= s.iStu3; ++k) {
    const float x = s.RestX[k], y = s.RestY[k];
    if (!Representable(x) || !Representable(y)) return 0;
    if (n > 0 && x == s.X1 && y == s.Y1) continue;
    ++n;
    s.ReclipX[n] = static_cast<std::int32_t>(std::nearbyint(x));
    s.ReclipY[n] = static_cast<std::int32_t>(std::nearbyint(y));
    s.X1 = x;  // the last kept point
    s.Y1 = y;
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
  if (fy > kAreaMax || (fy == kAreaMax && sy >= kAreaMax)) {
    s.CelAreaY += 1;
    ShiftWork(s.ReclipY, n, -kAreaShift);
  } else if (fy < kAreaMin || (fy == kAreaMin && sy <= kAreaMin)) {
    s.CelAreaY -= 1;
    ShiftWork(s.ReclipY, n, kAreaShift);
  }
  if (fx > kAreaMax || (fx == kAreaMax && sx >= kAreaMax)) {
    s.CelAreaX += 1;
    ShiftWork(s.ReclipX, n, -kAreaShift);
  } else if (fx < kAreaMin || (fx == kAreaMin && sx <= kAreaMin)) {
    s.CelAreaX -= 1;
    ShiftWork(s.ReclipX, n, kAreaShift);
  }
  Carry(s.CelAreaY, s.YCell);
  Carry(s.CelAreaX, s.XCell);
}

// A point of the polygon list strictly inside the area, off its border.
bool PieceReachesInside(const State& s) {
  for (int k = 1; k <= s.iStu2; ++k)
    if (AlongBorder(s.PolyX.Get(k)) && AlongBorder(s.PolyY.Get(k))) return true;
  return false;
}

void AppendAndDispatch(State& s, std::int32_t x, std::int32_t y) {
  ++s.iStu2;
  s.PolyX[s.iStu2] = static_cast<float>(x);
  s.PolyY[s.iStu2] = static_cast<float>(y);
  s.XCellP = s.PolyX[s.iStu2];
  s.YCellP = s.PolyY[s.iStu2];
  ClipDispatch(s);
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

  for (int k = 1; k <= n; ++k) AppendAndDispatch(s, s.ReclipX[k], s.ReclipY[k]);
  // The remainder is a closed loop: when it ends outside, its last
  // excursion comes back to the first point. A piece with no point off the
  // area's border is left open: nothing of it was traced inside the area,
  // and a remainder running along area borders would otherwise be traced
  // round and round.
  if (s.Outside == 1 && PieceReachesInside(s)) AppendAndDispatch(s, s.ReclipX[1], s.ReclipY[1]);
}

}  // namespace kav
