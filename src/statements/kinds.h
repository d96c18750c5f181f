// Kind comments.
#pragma once

#include <string>
#include <string_view>

#include "statements/statement_parts.h"

namespace kav {

// Whether a comment names an outline kind (poly, water, lake or island),
// which makes it a kind comment when its ";" stands in the first column.
bool NamesOutlineKind(std::string_view comment);

// A kind comment line: kept for the next RefPoint, and it arms the point
// list (reversed when the line says "invert").
void KindComment(const std::string& line, StatementContext& context);
// A line naming a coastline, or a comment line naming a road or poly: kept
// for the next RefPoint.
void CoastComment(const std::string& line, StatementContext& context);

}  // namespace kav
