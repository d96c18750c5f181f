// Final assembly of the output file from the temporary files.
#pragma once

#include "assembly/assembly_parts.h"
#include "lwm/lwm_parts.h"

namespace kav {

// Sorts the cells and writes header and cell data; leaves TEMP$2.TMP open
// as kSectionsReadFile. Each temporary file is read once (TEMP$3.TMP once
// per cell, which it holds alone); memory holds file positions and the
// integer lists only.
void AssembleOutput(RecordFiles& s, AssemblyWork& a);
void WriteTrailer(FileTable& files, const Templates& tpl);

}  // namespace kav
