// RoadLineTo statements: split into one continuation per vertex.
#pragma once

#include "driver/state.h"

namespace kav {

// A RoadLineTo statement of the input.
void RoadLineTo(State& s);
// The handler proper. A CurLine without ")" is completed from the following
// input lines, with FirstPoint (the closing text of a point list, consumed
// here) put in front of the ")"; began is the input line where the
// statement began, named when the input ends before that ")".
void RoadLineToFrom(State& s, long began);

}  // namespace kav
