// Start-up: the banner and the dialogue (Continue, the name of the SCASM
// file); then the conversion of the file named (driver/convert.h), whose
// report ends with a pause.
#pragma once

#include "driver/convert.h"
#include "driver/state.h"
#include "driver/statement_loop.h"

namespace kav {

// The whole run; returns the exit status. Failures are reported on the
// diagnostic channel.
// The conversion takes finish_threads and hooks from options.
int RunTool(Console& con, FileTable& files, const Handlers& handlers,
            const ConvertOptions& options);
int RunTool(Console& con, FileTable& files, const Handlers& handlers);
// The tool as it ships: the default handlers, outlines finished on the
// threads this machine offers.
int RunTool(Console& con, FileTable& files);

}  // namespace kav
