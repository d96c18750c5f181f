// RoadLineTo statements: split into one continuation per vertex.
#pragma once

#include "outline/outline_parts.h"

namespace kav {

// A RoadLineTo statement of the input.
void RoadLineTo(OutlineParts& s);
// The handler proper. A CurLine without ")" is completed from the following
// input lines, with FirstPoint (the closing text of a point list, consumed
// here) put in front of the ")"; began is the input line where the
// statement began, named when the input ends before that ")".
void RoadLineToFrom(OutlineParts& s, long began);

}  // namespace kav
