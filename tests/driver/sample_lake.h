// The sample lake of examples/, then an outline start that gives a warning:
// a run that writes every file and says something on the diagnostic channel.
#pragma once

#include <string>

#include "test_support.h"

namespace kav::test {

inline std::string SampleLakeWithWarning() {
  return ReadFile(std::string(KAVELOR_EXAMPLES) + "/lake.sca") + "RRStart( 6 32 )\n";
}

}  // namespace kav::test
