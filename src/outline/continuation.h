// Outline continuation: one vertex per RoadCont or RiverCont statement.
#pragma once

#include "driver/state.h"

namespace kav {

void ContinueOutline(State& s);
// The same for a continuation statement whose arguments read as the vertex
// (x, y), without its text.
void ContinueWithVertex(State& s, float x, float y);

}  // namespace kav
