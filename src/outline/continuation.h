// Outline continuation: one vertex per RoadCont or RiverCont statement.
#pragma once

#include "outline/outline_parts.h"

namespace kav {

void ContinueOutline(OutlineParts& s);
// The same for a continuation statement of input line `line` whose
// arguments read as the vertex (x, y), without its text.
void ContinueWithVertex(OutlineParts& s, long line, float x, float y);
// The same when it is sure to go without a word and to leave everything
// outside the trace as it was: the outline is open and has a piece
// pending, the vertex lies on the globe, no hook sees each point. False,
// with nothing done but the vertex's values in s.cont, otherwise.
bool ContinueQuietly(OutlineParts& s, float x, float y);

}  // namespace kav
