// Finishing an outline: its records and the completion of its remainder.
#pragma once

#include "driver/state.h"

namespace kav {

// Writes the polygon list as records while more than one vertex is pending.
void WriteOpenPolygon(State& s);
// The finisher shared by the next outline start, a RefPoint and the end of
// input: writes the open polygon, runs the remainder loop and leaves both
// lists empty. kind_sel selects the kind line of the records.
// An outline with a remainder may be handed to the finishers beside the
// loop (clip/finish_pool.h), which write the same records in the same place.
void FinishOutline(State& s, int kind_sel);
// The finish itself, in the calling thread.
void CompleteOutline(State& s, int kind_sel);

}  // namespace kav

namespace kav {

// Clears the excursion fields at an outline start, so that an outline's
// records never depend on the outlines before it.
void ResetExcursionState(State& s);

}  // namespace kav
