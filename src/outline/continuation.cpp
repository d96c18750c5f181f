#include "outline/continuation.h"

namespace kav {

void ContinueOutline(State&) {}

}  // namespace kav
