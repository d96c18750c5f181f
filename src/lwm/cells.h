// Cell blocks in TEMP.TMP and the cell index of the output file.
#pragma once

#include "driver/state.h"

namespace kav {

void StartCell(State& s);
void EndCell(State& s);
void WriteIndex(State& s);

}  // namespace kav
