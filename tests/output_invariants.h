// Checks that hold for every output file of a finished run, whatever the
// input: vertex coordinates in 0..255, polygon counts that match their
// vertex lines, datamark labels in order, no non-finite number text, and
// the closing lines in place.
#pragma once

#include <string>
#include <vector>

namespace kav::test {

// Returns the faults found in the bytes of an output file; empty when sound.
std::vector<std::string> CheckOutputInvariants(const std::string& bytes);

}  // namespace kav::test
