#include "statements/kinds.h"

namespace kav {

void KindComment(State&) {}
void CoastComment(State&) {}
void PointsToOutline(State&) {}

}  // namespace kav
