#include "statements/refpoint.h"

namespace kav {

void ReadRefPoint(State&) {}
void ParsePosition(State&) {}
void FlushBlock(State&) {}

}  // namespace kav
