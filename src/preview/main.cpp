// kavelor-preview: draws an output file of kavelor, and optionally the SCASM
// source it came from, as an SVG picture.
#include <iostream>
#include <string>
#include <vector>

#include "platform/system.h"
#include "preview/command_line.h"

int main(int argc, char** argv) {
  kav::PrepareProcess();
  return kav::preview::RunPreview(kav::CommandLineArguments(argc, argv), std::cout, std::cerr);
}
