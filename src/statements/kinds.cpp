/*
 * Keeps the latest kind or coast line in KindPending until RotateKindLines moves it into the
 * block.
 */
#include "statements/kinds.h"

#include "platform/text.h"

namespace kav {

bool NamesOutlineKind(std::string_view comment) {
  return HasKeyword(comment, "poly") || HasKeyword(comment, "water") ||
         HasKeyword(comment, "lake") || HasKeyword(comment, "island");
}

void KindComment(const std::string& line, StatementContext& context) {
  context.KindPending = line;
  context.PointsArmed = 1;
  // Set either way, so an earlier "invert" does not carry over.
  context.InvertFlag = HasKeyword(line, "invert") ? 1 : 0;
}

void CoastComment(const std::string& line, StatementContext& context) {
  context.KindPending = line;
}

}  // namespace kav
