#include "assembly/assemble.h"

namespace kav {

void AssembleOutput(State&) {}
void Sortout2(State&) {}
void WriteTrailer(State&) {}

}  // namespace kav
