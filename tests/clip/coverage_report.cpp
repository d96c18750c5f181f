// Prints, for every SCASM file named on the command line, how exactly the
// records of its conversion cover its outlines where they cross areas:
// one line per file with recall, precision, missing plus extra share, the
// worst area, the wrong samples far from outline and border, and the counts
// of faulty records (see clip/coverage_support.h).
//
//   coverage_report [--samples N] FILE.sca...
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "clip/coverage_support.h"
#include "test_support.h"

int main(int argc, char** argv) {
  int samples = 256;
  int status = 0;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--samples" && k + 1 < argc) {
      samples = std::atoi(argv[++k]);
      continue;
    }
    try {
      const kav::test::Converted c = kav::test::ConvertWithOutlines(kav::test::ReadFile(arg));
      for (const bool placed : {false, true}) {
        const kav::test::Exactness e = kav::test::MeasureExactness(c, samples, placed);
        std::printf("%s%s: %s %s\n", arg.c_str(), placed ? " (on whole units)" : "",
                    e.Accepted() ? "ACCEPTED" : "REJECTED", kav::test::ExactnessLine(e).c_str());
      }
    } catch (const std::exception& ex) {
      std::printf("%s: failed: %s\n", arg.c_str(), ex.what());
      status = 1;
    }
  }
  if (argc < 2) std::fprintf(stderr, "usage: coverage_report [--samples N] FILE.sca...\n");
  return argc < 2 ? 2 : status;
}
