// Joining a statement spread over several lines and bringing it into normal form.
#pragma once

#include "driver/state.h"

namespace kav {

// Makes CurLine a whole statement up to its first ")" and normalises its
// argument list; ends the run when no ")" is found.
void CompleteStatement(State& s);

}  // namespace kav
