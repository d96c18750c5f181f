#include "outline/start.h"

namespace kav {

void RewriteStart(State&) {}
void StartOutline(State&) {}

}  // namespace kav
