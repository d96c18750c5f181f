// The parts the final assembly owns: the area list of the cell being
// written, the scratch lists of the sorts and the line being copied, and
// the bounds of the header (lwm/lwm_parts.h); and their composition. It
// reads the cells out of the record files (lwm/lwm_parts.h).
#pragma once

#include <cstdint>
#include <string>

#include "lwm/lwm_parts.h"
#include "platform/grow_list.h"

namespace kav {

struct AssemblyLists {
  int iArea = 0;                        // entries in the area list
  GrowList<std::int16_t> AreaX, AreaY;  // the areas of the records of the cell being written
  GrowList<std::int16_t> WorkX, WorkY;  // scratch lists of the sorts
  std::string Line;                     // the line being copied into the output
  // What the output got, for the end of the run: its polygon records and
  // the distinct areas they lie in.
  long RecordsWritten = 0, AreasWritten = 0;
};

struct AssemblyWork {
  AssemblyLists lists;
  HeaderValues header;
};

}  // namespace kav
