#include "lwm/cells.h"

namespace kav {

void StartCell(State&) {}
void EndCell(State&) {}
void WriteIndex(State&) {}

}  // namespace kav
