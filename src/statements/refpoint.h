// RefPoint statements: position, scale and altitude of a block.
#pragma once

#include "clip/clip_parts.h"
#include "statements/statement_parts.h"

namespace kav {

// Reads the statement whole, sets the block's scale, position and altitude,
// and writes out the outline of the block it closes.
void ReadRefPoint(StatementParts& s);
// Writes out the outline still open when a block ends.
void FlushBlock(OutlineClip& s);

}  // namespace kav
