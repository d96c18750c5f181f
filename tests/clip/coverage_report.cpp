// Prints, for every SCASM file named on the command line, how exactly the
// records of its conversion cover its outlines where they cross areas:
// a line of figures against the outline as given and one against the
// outline as the tool placed it on whole point units (recall, precision,
// missing plus extra share, the worst area, the wrong samples far from
// outline and border, and the counts of faulty records; see
// clip/coverage_support.h), then the verdict by the rule the coverage tests
// hold every file to. Exits with 1 when any file is rejected or fails.
//
//   coverage_report [--samples N] FILE.sca...
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "clip/coverage_support.h"
#include "test_support.h"

int main(int argc, char** argv) {
  int samples = 0;
  int status = 0;
  int files = 0;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--samples" && k + 1 < argc) {
      samples = std::atoi(argv[++k]);
      continue;
    }
    ++files;
    try {
      const kav::test::Converted c = kav::test::ConvertWithOutlines(kav::test::ReadFile(arg));
      const kav::test::FileJudgement j = kav::test::JudgeFile(c, samples);
      std::printf("%s (as given): %s\n", arg.c_str(), kav::test::ExactnessLine(j.given).c_str());
      std::printf("%s (on whole units): %s\n", arg.c_str(), kav::test::ExactnessLine(j.placed).c_str());
      if (j.Accepted()) {
        std::printf("%s: ACCEPTED\n", arg.c_str());
      } else {
        std::printf("%s: REJECTED (%s)\n", arg.c_str(), j.WhyRejected().c_str());
        status = 1;
      }
    } catch (const std::exception& ex) {
      std::printf("%s: failed: %s\n", arg.c_str(), ex.what());
      status = 1;
    }
  }
  if (files == 0) {
    std::fprintf(stderr,
                 "usage: coverage_report [--samples N] FILE.sca...\n"
                 "  --samples N  samples per area side against the outline on whole units\n"
                 "               (default: 256, or 64 for more than 20 000 records)\n");
    return 2;
  }
  return status;
}
