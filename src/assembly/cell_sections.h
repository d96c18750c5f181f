// TEMP$2.TMP: the cell blocks of TEMP.TMP gathered cell by cell, in the
// order of the sorted cell list.
#pragma once

#include "driver/state.h"

namespace kav {

extern const char* const kFirstTemp;
extern const char* const kSecondTemp;

// Writes TEMP$2.TMP (as file 4, closed at the end) from TEMP.TMP (closed):
// its first line "VTPStartCellID 0, ", then for each cell j of the list the
// lines of every block of that cell, in file order, followed by the cell's
// datamark, rule and Cellv EQU lines, an empty line and "vtpstartcellid".
//
// TEMP.TMP is read once: each cell start line is noted with its cell and
// the byte range of its block's lines (up to the next datamark line), and
// the ranges are then copied cell by cell. The result equals a search of the
// whole file for every cell, which copies the blocks of that cell and goes
// on searching behind each copied block's datamark line.
void WriteCellSections(State& s);

}  // namespace kav
