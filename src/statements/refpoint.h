// RefPoint statements: position, scale and altitude of a block.
#pragma once

#include "clip/outline_finish.h"
#include "statements/statement_parts.h"

namespace kav {

void ReadRefPoint(StatementParts& s);
void ParsePosition(StatementParts& s);
// Writes out the outline still open when a block ends.
void FlushBlock(OutlineClip& s);

}  // namespace kav
