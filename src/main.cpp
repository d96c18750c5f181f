// kavelor: converts the outlines of a SCASM scenery file into an assembler
// file of land/water-mask macros.
#include "driver/command_line.h"
#include "platform/disk_files.h"
#include "platform/system.h"

#include <string>

int main(int argc, char** argv) {
  kav::PrepareProcess();
  int status;
  {
    kav::StdConsole console;
    kav::DiskFileTable files(".");
    status = kav::RunCommandLine(kav::CommandLineArguments(argc, argv), console, files);
  }
  // A report that could not be written is a failure, even when the files are.
  std::string err;
  if (!kav::FinishStandardStreams(&err) && status == 0) status = 1;
  return status;
}
