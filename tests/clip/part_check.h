// An independent check of one outline's records: for a simple outline
// (no two of its edges meet but neighbours at their shared point), the
// records of every area must cover exactly the outline's part of the area,
// up to the rounding of the points where the outline crosses the area's
// border. Used by the tests and by the fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clip/clip_support.h"
#include "clip/square_clip.h"

namespace kav::test {

// The outline's points in global point units (255 to an area side), as
// the tool traced them.
struct UnitPt {
  std::int64_t x, y;
};

// Whether the closed ring is simple; rings of more than max_points points
// are not looked at (false).
bool IsSimpleRing(const std::vector<UnitPt>& ring, std::size_t max_points);

// "" when the records (all of them the outline's) give every area within
// the bounding box of the ring exactly the outline's area there; else what
// differs. Boxes of more than max_areas areas are not looked at ("").
std::string CheckAreaParts(const std::vector<UnitPt>& ring, const std::vector<Record>& records,
                           long max_areas);

}  // namespace kav::test
