// Kind comments.
#pragma once

#include <string>

#include "statements/statement_context.h"

namespace kav {

// A kind comment line: kept for the next RefPoint, and it arms the point
// list (reversed when the line says "invert").
void KindComment(const std::string& line, StatementContext& context);
// A line naming a coastline, or a comment line naming a road or poly: kept
// for the next RefPoint.
void CoastComment(const std::string& line, StatementContext& context);

}  // namespace kav
