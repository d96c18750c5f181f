#include "clip/turn.h"

#include <array>
#include <cmath>
#include <numbers>

#include "clip/area_border.h"

namespace kav {

namespace {

constexpr double kCentre = (kAreaMin + kAreaMax) / 2;
constexpr double kSide = kAreaMax - kAreaMin;
constexpr double kPerimeter = 4 * kSide;

// The corners in clockwise order from the north-west one, with their
// distance along the border from it.
struct Corner {
  float x, y;
  double at;
};
constexpr std::array<Corner, 4> kCorners{{{kAreaMin, kAreaMin, 0},
                                          {kAreaMax, kAreaMin, kSide},
                                          {kAreaMax, kAreaMax, 2 * kSide},
                                          {kAreaMin, kAreaMax, 3 * kSide}}};

// Distance along the border clockwise from the north-west corner: the
// north edge eastward, the east edge southward, the south edge westward,
// the west edge northward. False for a point off the border.
bool BorderDistance(float x, float y, double& at) {
  if (y == kAreaMin && InAreaRange(x)) {
    at = x - kAreaMin;
  } else if (x == kAreaMax && InAreaRange(y)) {
    at = kSide + (y - kAreaMin);
  } else if (y == kAreaMax && InAreaRange(x)) {
    at = 2 * kSide + (kAreaMax - x);
  } else if (x == kAreaMin && InAreaRange(y)) {
    at = 3 * kSide + (kAreaMax - y);
  } else {
    return false;
  }
  return true;
}

}  // namespace

double Turn(float px, float py, float qx, float qy) {
  double t = std::atan2(qy - kCentre, qx - kCentre) - std::atan2(py - kCentre, px - kCentre);
  if (t > std::numbers::pi) t -= 2 * std::numbers::pi;
  if (t <= -std::numbers::pi) t += 2 * std::numbers::pi;
  return t;
}

void RecordTurnCorner(State& s) {
  if (s.TurnSum == 0) return;
  double from;
  if (!BorderDistance(s.XCelOut, s.YCelOut, from)) return;  // no exit to walk from
  // The corner reached first in the sense of turn, the exit itself excluded.
  const bool clockwise = s.TurnSum > 0;
  const Corner* best = nullptr;
  double best_way = kPerimeter + 1;
  for (const Corner& c : kCorners) {
    double way = clockwise ? c.at - from : from - c.at;
    if (way <= 0) way += kPerimeter;
    if (way < best_way) {
      best_way = way;
      best = &c;
    }
  }
  s.XCelIn2 = best->x;
  s.YCelIn2 = best->y;
  s.CornerSet = 1;
}

}  // namespace kav
