// The tool's command line: no arguments run the dialogue; a SCASM file
// named on it is converted without questions.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"

namespace kav {

// The version of the tools, set by CMake, shown by --version after the
// tool's name; the dialogue's banner keeps its own date.
inline constexpr const char kToolVersion[] = KAVELOR_VERSION;

// The usage text, one line each.
const std::vector<std::string>& UsageLines();

// Runs the tool on the arguments after the program name, with the files of
// files' folder; returns the exit status: that of the run, 0 after --help
// and --version (written with Print, to standard output), 2 after a bad
// command line (its error and the usage written with Diagnostic, to
// standard error).
int RunCommandLine(const std::vector<std::string>& args, Console& con, FileTable& files);

}  // namespace kav
