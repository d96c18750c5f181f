// Start-up: starting values, banner, dialogue, input check and the choice
// of the output name; then the statement loop.
#pragma once

#include "driver/state.h"
#include "driver/statement_loop.h"

namespace kav {

// Sets OutName to the first name of OUTPUT.ASM, OUTPUT1.ASM .. OUTPUT98.ASM
// that does not exist; false when all 99 exist.
bool ChooseOutputName(State& s);

// The whole run; returns the exit status. Failures are reported on the
// diagnostic channel.
// prepare, when given, is called on the run's State before anything else
// (a viewer sets its hooks there).
int RunTool(Console& con, FileTable& files, const Handlers& handlers,
            const std::function<void(State&)>& prepare = {});
// The tool as it ships: the default handlers, outlines finished on the
// threads this machine offers.
int RunTool(Console& con, FileTable& files);

}  // namespace kav
