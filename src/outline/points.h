// A SCASM point list behind a kind comment becomes an outline: an RRStart
// statement for its first point and a RoadLineTo statement for the others,
// closed by the first point again.
#pragma once

#include "driver/state.h"

namespace kav {

void PointsToOutline(State& s);

}  // namespace kav
