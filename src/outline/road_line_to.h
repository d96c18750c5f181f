// RoadLineTo statements: split into one continuation per vertex.
#pragma once

#include "driver/state.h"

namespace kav {

void RoadLineTo(State& s);

}  // namespace kav
