// Outline start statements.
#pragma once

#include "driver/state.h"

namespace kav {

// RoadStart, RiverStart and RoadMoveTo: rewritten into the RRStart form, then started.
void RewriteStart(State& s);
// RRStart: finishes the pending outline and starts a new one.
void StartOutline(State& s);

}  // namespace kav
