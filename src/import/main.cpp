// kavelor-import: turns the polygons of a GeoJSON file into a SCASM file
// that kavelor converts.
#include <iostream>
#include <string>
#include <vector>

#include "import/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kav::import::RunImport(args, std::cout, std::cerr);
}
