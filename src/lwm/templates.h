// The fixed output lines, the file header and the LWM header block.
#pragma once

#include "lwm/lwm_parts.h"

namespace kav {

void InitTemplates(Templates& t);
// LonEast, LonWest, LatLow and LatTop from the cell bounds that SortCells
// found: the west edge of the easternmost and westernmost column and the
// north edge of the southernmost and northernmost row.
void SetHeaderValues(HeaderValues& h);
// Rule, includes, comment line with the covered position, BGLHeader line.
void WriteFileHeader(FileTable& files, Templates& tpl, const HeaderValues& h);
void WriteLWMHeader(FileTable& files, const Templates& tpl);

}  // namespace kav
