// The fixed output lines, the file header and the LWM header block.
#pragma once

#include "lwm/templates_part.h"

namespace kav {

struct State;

void InitTemplates(Templates& t);
// LonEast, LonWest, LatLow and LatTop from the cell bounds that SortCells
// found: the west edge of the easternmost and westernmost column and the
// north edge of the southernmost and northernmost row.
void SetHeaderValues(HeaderValues& h);
// Rule, includes, comment line with the covered position, BGLHeader line.
void WriteFileHeader(State& s);
void WriteLWMHeader(State& s);

}  // namespace kav
