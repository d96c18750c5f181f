// Outline continuation: one vertex per RoadCont or RiverCont statement.
#pragma once

#include "driver/state.h"

namespace kav {

void ContinueOutline(State& s);

}  // namespace kav
