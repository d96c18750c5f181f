/*
 * Clamps and rounds coordinates and moves outside points onto the record area's border.
 */
#include "clip/area_border.h"

#include <algorithm>
#include <cmath>

namespace kav {

float ClampToArea(float v) { return std::clamp(v, kAreaMin, kAreaMax); }

// So 2.5 becomes 3 and -2.5 becomes -2.
float RoundHalfUp(float v) { return static_cast<float>(std::floor(static_cast<double>(v) + 0.5)); }

void MoveOntoBorder(State& s, float out_x, float out_y) {
  s.XBorderHit = 0;
  if (out_x < kAreaMin) {
    s.X1 = kAreaMin;
    s.Y1 = static_cast<float>(s.Achsab);
    s.XBorderHit = 1;
  }
  if (out_x > kAreaMax) {
    s.X1 = kAreaMax;
    s.Y1 = static_cast<float>(kAreaMax * s.Steig + s.Achsab);
    s.XBorderHit = 1;
  }
  if (out_y < kAreaMin && s.XBorderHit == 0) {
    s.Y1 = kAreaMin;
    // With Steig 2 and Achsab -100 the line meets y = 0 at X1 = 50; a level line has no such
    // crossing and keeps its X1.
    if (s.Steig != 0) s.X1 = static_cast<float>((kAreaMin - s.Achsab) / s.Steig);
  }
  if (out_y > kAreaMax && s.XBorderHit == 0) {
    s.Y1 = kAreaMax;
    if (s.Steig != 0) s.X1 = static_cast<float>((kAreaMax - s.Achsab) / s.Steig);
  }
}

}  // namespace kav
