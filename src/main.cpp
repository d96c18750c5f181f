// kavelor: converts the outlines of a SCASM scenery file into an assembler
// file of land/water-mask macros.
#include <csignal>

#include "driver/startup.h"

int main() {
  // A file-size limit must end the run with a message, not kill it.
  std::signal(SIGXFSZ, SIG_IGN);
  kav::StdConsole console;
  kav::FileTable files(".");
  return kav::RunTool(console, files);
}
