#include "clip/clip.h"

namespace kav {

void NewACell(State&) {}
void NewACont(State&) {}
void OldACell(State&) {}
void ClipDispatch(State&) {}
void ReclipRest(State&) {}

}  // namespace kav
