#include "clip/turn.h"

#include <array>
#include <cmath>
#include <numbers>

#include "clip/area_border.h"
#include "clip/turn_sum.h"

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

// The tangent of a point about the centre. The segments of an outline
// follow one another, so the end point of one is the start of the next:
// the last tangent worked out is kept and used again for the same point.
double Angle(float x, float y) {
  struct Last {
    float x = 0, y = 0;
    double angle = 0;
    bool set = false;
  };
  thread_local Last last;
  if (last.set && last.x == x && last.y == y) return last.angle;
  last = {x, y, std::atan2(y - kCentre, x - kCentre), true};
  return last.angle;
}

}  // namespace

double Turn(float px, float py, float qx, float qy) {
  const double from = Angle(px, py);
  double t = Angle(qx, qy) - from;
  if (t > std::numbers::pi) t -= 2 * std::numbers::pi;
  if (t <= -std::numbers::pi) t += 2 * std::numbers::pi;
  return t;
}

void RecordTurnCorner(State& s) {
  double from;
  if (!BorderDistance(s.XCelOut, s.YCelOut, from)) return;  // no exit to walk from
  const int sign = TurnSign(s);
  if (sign == 0) return;
  // The corner reached first in the sense of turn, the exit itself excluded.
  const bool clockwise = sign > 0;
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
