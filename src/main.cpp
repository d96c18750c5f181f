// kavelor: converts the outlines of a SCASM scenery file into an assembler
// file of land/water-mask macros.
#include <csignal>
#include <string>
#include <vector>

#include "driver/command_line.h"

int main(int argc, char** argv) {
  // A file-size limit must end the run with a message, not kill it.
  std::signal(SIGXFSZ, SIG_IGN);
  kav::StdConsole console;
  kav::FileTable files(".");
  return kav::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), console, files);
}
