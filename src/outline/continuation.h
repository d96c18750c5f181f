// Outline continuation: one vertex per RoadCont or RiverCont statement.
#pragma once

#include "outline/outline_parts.h"

namespace kav {

void ContinueOutline(OutlineParts& s);
// The same for a continuation statement whose arguments read as the vertex
// (x, y), without its text.
void ContinueWithVertex(OutlineParts& s, float x, float y);

}  // namespace kav
