// The way an excursion goes round the record area: the angle it sweeps
// about the area's centre, summed segment by segment in TurnSum, and from
// its sign the first area corner beyond the exit point, which steers the
// border walk that closes the excursion.
#pragma once

#include "driver/state.h"

namespace kav {

// The angle from P to Q about the area centre (127.5, 127.5), in (-pi, pi];
// positive when turning from east towards south (clockwise on the map, as
// y grows southward).
double Turn(float px, float py, float qx, float qy);

// Records in XCelIn2, YCelIn2 (and CornerSet) the first area corner other
// than the exit point met going along the border from the exit point
// (XCelOut, YCelOut) in the excursion's sense of turn; nothing when
// TurnSum is 0.
void RecordTurnCorner(State& s);

}  // namespace kav
