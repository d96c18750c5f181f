// The clipping steps at the borders of the record area.
#pragma once

#include "driver/state.h"

namespace kav {

// The outline leaves the record area.
void NewACell(State& s);
// A vertex outside while the outline is already outside.
void NewACont(State& s);
// The outline comes back into the record area.
void OldACell(State& s);
// The dispatch rule, run after every point appended to the polygon list.
void ClipDispatch(State& s);
// Moves the record area to the neighbour and traces the remainder there.
void ReclipRest(State& s);
// The same, with the turns of segments far outside the area left pending
// (clip/turn_sum.h) for the remainder loop, which settles them at its end.
void TraceRemainderPass(State& s);

}  // namespace kav
