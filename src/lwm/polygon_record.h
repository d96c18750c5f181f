// Polygon records: one piece of an outline inside one area, written to TEMP.TMP.
#pragma once

#include "driver/state.h"

namespace kav {

void Strip(State& s);
void WritePolygonHead(State& s);
void WritePolygonBody(State& s);

}  // namespace kav
