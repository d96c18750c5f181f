// The command line of kavelor-import and the whole run behind it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "import/import_run.h"

namespace kav::import {

struct CommandLine {
  std::string input;   // the GeoJSON file
  std::string output;  // the SCASM file to write
  bool force = false;
  bool progress = false;
  bool help = false;
  ImportOptions import;
};

// Throws ImportError (a UsageError) for a command line it cannot use.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// The output's default name: the input's name with the extension .sca.
std::string DefaultOutputName(const std::string& input);
std::string UsageText();

// Runs the program on args (without the program name); returns the exit
// status: 0 done, 1 failed, 2 unusable command line. The progress line is
// shown when err is a terminal, and with --progress.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool err_is_terminal = false);

}  // namespace kav::import
