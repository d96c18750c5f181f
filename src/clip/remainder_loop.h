// The remainder loop of the finisher: ReclipRest pass after pass, each
// followed by writing its piece, until nothing is left (clip/finish.h).
#pragma once

#include "driver/state.h"

namespace kav {

// Completes the remainder of the outline just traced, its records of kind
// kind_sel; false when the rest of the outline had to be dropped, with a
// warning naming why.
bool CompleteRemainder(State& s, int kind_sel);

}  // namespace kav
