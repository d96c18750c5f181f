// The SCASM text of the import: the file's opening comment, and each ring
// as a neutral comment naming it, its kind comment, a RefPoint at its
// centre and its Points list. Every line ends with CR LF.
#pragma once

#include <ostream>
#include <string>

#include "import/placed_ring.h"

namespace kav::import {

// Offsets in centimetres as metres with two decimals: -2152.60.
std::string MetresText(std::int64_t centimetres);

void WriteFileHead(std::ostream& out, const std::string& source_name);

struct RingHead {
  std::string label;  // the comment that names the feature and the ring
  bool land = true;
  std::string altitude;  // the text after "e= "
};
void WriteRing(std::ostream& out, const RingHead& head, const PlacedRing& ring);

}  // namespace kav::import
