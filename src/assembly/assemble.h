// Final assembly of the output file from the temporary files.
#pragma once

#include "driver/state.h"

namespace kav {

// Sorts the cells and writes header and cell data; leaves TEMP$2.TMP open as file 3.
void AssembleOutput(State& s);
// Writes one cell from TEMP$3.TMP in area order.
void Sortout2(State& s);
void WriteTrailer(State& s);

}  // namespace kav
