// kavelor: converts the outlines of a SCASM scenery file into an assembler
// file of land/water-mask macros.
#include "driver/command_line.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  kav::PrepareProcess();
  kav::StdConsole console;
  kav::FileTable files(".");
  return kav::RunCommandLine(kav::CommandLineArguments(argc, argv), console, files);
}
