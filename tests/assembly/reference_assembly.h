// The final assembly as a plain transcription of the sorting and copying
// procedures: TEMP.TMP is searched from its start once per cell and
// TEMP$3.TMP once per area, the lists are sorted by rebuilding them row by
// row with a selection sort of each row's columns. Slow, but obviously the
// described algorithm; the tests compare the tool's linear assembly with it.
// Like the tool, it never takes the line after a draw line for a marker.
#pragma once

#include "driver/state.h"

namespace kav::test {

void ReferenceSortCells(State& s);
void ReferenceSortArea(State& s);
void ReferenceSortout2(State& s);
void ReferenceAssembleOutput(State& s);

// End-of-input phase with the reference assembly: EndCell, close TEMP.TMP,
// assemble, index, trailer, close every file.
void ReferenceFinish(State& s);

}  // namespace kav::test
