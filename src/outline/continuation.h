// Outline continuation: one vertex per RoadCont or RiverCont statement.
#pragma once

#include "outline/outline_parts.h"

namespace kav {

void ContinueOutline(OutlineParts& s);
// The same for a continuation statement of input line `line` whose
// arguments read as the vertex (x, y), without its text.
void ContinueWithVertex(OutlineParts& s, long line, float x, float y);

}  // namespace kav
