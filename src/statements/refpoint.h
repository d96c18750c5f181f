// RefPoint statements: position, scale and altitude of a block.
#pragma once

#include "driver/state.h"

namespace kav {

void ReadRefPoint(State& s);
void ParsePosition(State& s);
// Writes out the outline still open when a block ends.
void FlushBlock(State& s);

}  // namespace kav
