// Completing a polygon across areas: the remainder list becomes a new
// outline in the neighbouring area in which it starts, and is traced there
// with the same steps as any outline.
#include <algorithm>
#include <cmath>

#include "clip/area_border.h"
#include "clip/clip.h"
#include "clip/reclip_parts.h"
#include "clip/turn_sum.h"
#include "lwm/cells.h"

namespace kav {

namespace {

// No position on the globe lies further from any area than this, in point
// units (the globe is 768 x 8160 units wide); a remainder value beyond it,
// or one that is no number, comes from input outside the globe.
constexpr float kFarthestPoint = 16777216;  // 2^24, below which floats are exact

// Copies the remainder list into the work list, dropping a point equal to
// the one kept just before it; returns the number of work points, or 0 when
// a value cannot be a point position.
int CopyRemainder(State& s) {
  int n = 0;
  float last_x = s.X1, last_y = s.Y1;  // the last kept point
  const int count = s.iStu3;
  const float* rest_x = s.RestX.Reach(count);
  const float* rest_y = s.RestY.Reach(count);
  std::int32_t* work_x = s.ReclipX.Reach(count);
  std::int32_t* work_y = s.ReclipY.Reach(count);
  for (int k = 1; k <= count; ++k) {
    const float x = rest_x[k], y = rest_y[k];
    if (!Representable(x) || !Representable(y)) {
      n = 0;
      break;
    }
    if (n > 0 && x == last_x && y == last_y) continue;
    ++n;
    work_x[n] = Whole(x);
    work_y[n] = Whole(y);
    last_x = x;
    last_y = y;
  }
  s.X1 = last_x;
  s.Y1 = last_y;
  return n;
}

void ShiftWork(GrowList<std::int32_t>& v, int n, int by) {
  std::int32_t* w = v.Reach(n);
  for (int k = 1; k <= n; ++k) w[k] += by;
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
  std::int32_t shift_x = 0, shift_y = 0;
  MoveArea(s, fx, fy, sx, sy, shift_x, shift_y);
  if (shift_y != 0) ShiftWork(s.ReclipY, n, shift_y);
  if (shift_x != 0) ShiftWork(s.ReclipX, n, shift_x);
}

}  // namespace

bool Representable(float v) { return std::isfinite(v) && std::fabs(v) <= kFarthestPoint; }

std::int32_t Whole(float v) {
  // Remainder values are nearly always whole already.
  const auto w = static_cast<std::int32_t>(v);
  return static_cast<float>(w) == v ? w : static_cast<std::int32_t>(std::nearbyint(v));
}

void MoveArea(State& s, std::int32_t fx, std::int32_t fy, std::int32_t sx, std::int32_t sy,
              std::int32_t& shift_x, std::int32_t& shift_y) {
  shift_x = shift_y = 0;
  if (fy > kAreaMax || (fy == kAreaMax && sy >= kAreaMax)) {
    s.CelAreaY += 1;
    shift_y = -kAreaShift;
  } else if (fy < kAreaMin || (fy == kAreaMin && sy <= kAreaMin)) {
    s.CelAreaY -= 1;
    shift_y = kAreaShift;
  }
  if (fx > kAreaMax || (fx == kAreaMax && sx >= kAreaMax)) {
    s.CelAreaX += 1;
    shift_x = -kAreaShift;
  } else if (fx < kAreaMin || (fx == kAreaMin && sx <= kAreaMin)) {
    s.CelAreaX -= 1;
    shift_x = kAreaShift;
  }
  Carry(s.CelAreaY, s.YCell);
  Carry(s.CelAreaX, s.XCell);
}

void EnterArea(State& s) {
  s.iStu2 = 0;
  s.CelAOldX = s.CelAreaX;
  s.CelAOldY = s.CelAreaY;
  MoveRecordCell(s);
}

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

bool ClearOfArea(float x1, float y1, float x2, float y2) {
  if (!(std::fabs(x1) <= kFarReach && std::fabs(y1) <= kFarReach && std::fabs(x2) <= kFarReach &&
        std::fabs(y2) <= kFarReach))
    return false;
  return std::max(x1, x2) <= kAreaMin - 1 || std::min(x1, x2) >= kAreaMax + 1 ||
         std::max(y1, y2) <= kAreaMin - 1 || std::min(y1, y2) >= kAreaMax + 1;
}

// Most of a long remainder lies far from the area and passes through
// NewACont, which only moves each point from the polygon list into the
// remainder list and adds its segment's turn: for segments clear of the
// area that is done here at once, the turns left pending. NewACont's
// crossing scratch values (Steig, Achsab, the Snit values) are then left as
// they were; every step that reads them sets them first.
int TraceFarRun(State& s, const std::int32_t* xs, const std::int32_t* ys, int k, int n) {
  if (!FarRunMayStart(s)) return 0;
  const int top = s.iStu3;
  float* rest_x = s.RestX.Reach(top + (n - k + 1));
  float* rest_y = s.RestY.Reach(top + (n - k + 1));
  const float x0 = rest_x[top], y0 = rest_y[top];
  float lx = x0, ly = y0;
  int j = k;
  for (; j <= n; ++j) {
    const float fx = static_cast<float>(xs[j]), fy = static_cast<float>(ys[j]);
    if (!ClearOfArea(lx, ly, fx, fy)) break;
    rest_x[top + 1 + (j - k)] = fx;
    rest_y[top + 1 + (j - k)] = fy;
    lx = fx;
    ly = fy;
  }
  const int taken = j - k;
  if (taken == 0) return 0;
  // Each point counts as handed to the clipping.
  if (s.OnClipPoint)
    for (int c = 0; c < taken; ++c) s.OnClipPoint(s);
  AddFarRun(s, x0, y0, rest_x + top + 1, rest_y + top + 1, static_cast<std::size_t>(taken));
  s.iStu3 = top + taken;
  s.iStu3alt = s.iStu3;
  // The last point was appended to the polygon list and taken out again.
  s.PolyX[s.iStu2 + 1] = lx;
  s.PolyY[s.iStu2 + 1] = ly;
  s.XCellP = lx;
  s.YCellP = ly;
  s.X1 = s.RestX[s.iStu3 - 1];
  s.Y1 = s.RestY[s.iStu3 - 1];
  s.X2 = lx;
  s.Y2 = ly;
  return taken;
}

void TracePoints(State& s, const std::int32_t* xs, const std::int32_t* ys, int n) {
  for (int k = 1; k <= n;) {
    if (const int far = TraceFarRun(s, xs, ys, k, n)) {
      k += far;
    } else {
      AppendAndDispatch(s, xs[k], ys[k]);
      ++k;
    }
  }
}

void ReclipRest(State& s) {
  TraceRemainderPass(s);
  SettleTurn(s);
}

void TraceRemainderPass(State& s) {
  const int n = CopyRemainder(s);
  s.iStu3 = 0;
  s.iStu3alt = 0;
  if (n == 0) {
    Warn(s, s.OutlineLine, "outline reaches beyond the globe; the rest of it is dropped");
    s.iStu2 = 0;
    return;
  }
  MoveToNeighbour(s, n);
  EnterArea(s);

  const std::int32_t* xs = s.ReclipX.Reach(n);
  const std::int32_t* ys = s.ReclipY.Reach(n);
  TracePoints(s, xs, ys, n);
  // The remainder is a closed loop: when it ends outside, its last
  // excursion comes back to the first point. A piece with no point off the
  // area's border is left open: nothing of it was traced inside the area,
  // and a remainder running along area borders would otherwise be traced
  // round and round.
  if (s.Outside == 1 && PieceReachesInside(s)) AppendAndDispatch(s, s.ReclipX[1], s.ReclipY[1]);
}

}  // namespace kav
