// A SCASM point list behind a kind comment becomes an outline: an RRStart
// statement for its first point and a RoadLineTo statement for the others,
// closed by the first point again.
#pragma once

#include "outline/outline_parts.h"

namespace kav {

void PointsToOutline(OutlineParts& s);

}  // namespace kav
