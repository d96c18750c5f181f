// kavelor-import: turns the polygons of a GeoJSON file into a SCASM file
// that kavelor converts.
#include <iostream>

#include "import/command_line.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  kav::PrepareProcess();
  return kav::import::RunImport(kav::CommandLineArguments(argc, argv), std::cout, std::cerr,
                                kav::StderrIsTerminal());
}
