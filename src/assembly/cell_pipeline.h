// The assembly of the cells when every cell's lines are small enough to be
// held in memory and TEMP.TMP was noted whole and regular as it was
// written (lwm/temp_index.h): each cell is gathered once out of
// TEMP.TMP and goes from memory into TEMP$2.TMP, TEMP$3.TMP and the output,
// each file written in its own thread. Every file gets the same bytes as
// when TEMP$2.TMP is written whole first and read back cell by cell.
#pragma once

#include "assembly/assembly_parts.h"
#include "lwm/lwm_parts.h"

namespace kav {

// Writes TEMP$2.TMP, TEMP$3.TMP and the cells of the output (kOutputFile), as
// WriteCellSections and the split of each cell do; false, with nothing
// done, when the cells are not such a case or no thread can be started
// to gather them.
bool AssembleHeldCells(RecordFiles& s, AssemblyLists& a);

}  // namespace kav
