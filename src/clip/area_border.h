// The record area's border in point units, and the rules that put a point of
// a segment onto it. Shared by the leaving, coming-back and crossing steps.
#pragma once

#include "driver/state.h"

namespace kav {

// The area spans 0 to 255 on both axes; the borders count as inside.
constexpr float kAreaMin = 0;
constexpr float kAreaMax = 255;

// Marks an absent crossing value or an empty crossing slot: no point of the
// area or its border has this coordinate.
constexpr float kNoCrossing = 300;

inline bool InAreaRange(float v) { return v >= kAreaMin && v <= kAreaMax; }
inline bool IsOutsideArea(float x, float y) { return !InAreaRange(x) || !InAreaRange(y); }
// Strictly between the two corners of a border.
inline bool AlongBorder(float v) { return v > kAreaMin && v < kAreaMax; }
inline bool OnBorderLine(float v) { return v == kAreaMin || v == kAreaMax; }

float ClampToArea(float v);
// floor(v + 0.5): border points round half up.
float RoundHalfUp(float v);

// Moves (X1, Y1), an outside point on the line y = Steig * x + Achsab, onto
// the area border: an outside x wins over an outside y, whose value on the
// x border line is not tested. out_x, out_y are the coordinates that decide
// which border is meant. Sets XBorderHit.
void MoveOntoBorder(State& s, float out_x, float out_y);

}  // namespace kav
