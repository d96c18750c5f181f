// The fixed output lines, the file header and the LWM header block.
#pragma once

#include "driver/state.h"

namespace kav {

void InitTemplates(State& s);
void WriteFileHeader(State& s);
void WriteLWMHeader(State& s);

}  // namespace kav
