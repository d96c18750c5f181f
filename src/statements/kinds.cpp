/*
 * Remembers the latest kind line, overwriting any earlier one; a kind comment without "invert"
 * also clears a reversal still set.
 */
#include "statements/kinds.h"

#include "platform/text.h"

namespace kav {

void KindComment(const std::string& line, StatementContext& context) {
  context.KindPending = line;
  context.PointsArmed = 1;
  context.InvertFlag = HasKeyword(line, "invert") ? 1 : 0;
}

void CoastComment(const std::string& line, StatementContext& context) {
  context.KindPending = line;
}

}  // namespace kav
