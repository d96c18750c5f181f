// kavelor-preview: draws an output file of kavelor, and optionally the SCASM
// source it came from, as an SVG picture.
#include <iostream>
#include <string>
#include <vector>

#include "preview/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kav::preview::RunPreview(args, std::cout, std::cerr);
}
