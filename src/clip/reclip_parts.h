// The parts of a remainder pass (ReclipRest), shared by the pass over the
// remainder list and the remainder loop that keeps its remainder in a pool
// of points between passes (clip/remainder_loop.h).
#pragma once

#include <cstdint>

#include "driver/state.h"

namespace kav {

// Point 255 of one area is point 0 of the next.
constexpr int kAreaShift = 255;
constexpr int kAreasPerCell = 32;

// A remainder value that can be a point position: a number no further from
// any area than a point of the globe lies.
bool Representable(float v);
// The nearest whole number, halves to even.
std::int32_t Whole(float v);

// Moves the record area to the neighbour in which the remainder starts,
// chosen from its first point (fx, fy) and the next one (sx, sy); shift_x
// and shift_y are what the remainder's coordinates change by.
void MoveArea(State& s, std::int32_t fx, std::int32_t fy, std::int32_t sx, std::int32_t sy,
              std::int32_t& shift_x, std::int32_t& shift_y);
// Makes the moved area the record area, closing and opening cell blocks
// when its cell differs, with an empty polygon list.
void EnterArea(State& s);

// Appends a point to the polygon list and runs the dispatch rule.
void AppendAndDispatch(State& s, std::int32_t x, std::int32_t y);
// A point of the polygon list strictly inside the area, off its border.
bool PieceReachesInside(const State& s);

// How far from the area a point may lie for the shortcut of TraceFarRun.
constexpr float kFarReach = 1 << 20;
// The segment keeps at least one point unit clear of the area on one side
// (so the crossing test of NewACont cannot find it inside, whatever its
// rounding), both ends within kFarReach.
bool ClearOfArea(float x1, float y1, float x2, float y2);
// Whether TraceFarRun may take the next point: the outline is outside and
// both lists hold a point.
inline bool FarRunMayStart(const State& s) {
  return s.Outside == 1 && s.iStu2 >= 1 && s.iStu3 >= 1;
}
// Traces the points k, k + 1, ... of xs, ys (up to n) that lie far outside
// the area; returns how many.
int TraceFarRun(State& s, const std::int32_t* xs, const std::int32_t* ys, int k, int n);
// Hands points 1..n of xs, ys to the clipping in turn, runs clear of the
// area through TraceFarRun at once.
void TracePoints(State& s, const std::int32_t* xs, const std::int32_t* ys, int n);

}  // namespace kav
