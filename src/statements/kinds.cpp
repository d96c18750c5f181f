#include "statements/kinds.h"

#include "driver/text.h"

namespace kav {

void KindComment(State& s) {
  s.KindPending = s.CurLine;
  s.PointsArmed = 1;
  s.InvertFlag = HasKeyword(s.CurLine, "invert") ? 1 : 0;
}

void CoastComment(State& s) { s.KindPending = s.CurLine; }

}  // namespace kav
