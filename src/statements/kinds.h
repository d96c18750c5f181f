// Kind comments and point lists.
#pragma once

#include "driver/state.h"

namespace kav {

void KindComment(State& s);
void CoastComment(State& s);
void PointsToOutline(State& s);

}  // namespace kav
