// The part of the conversion state that the clipping of one outline owns:
// where its trace began and its points in global point units
// (clip/grid_ring.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kav {

struct ClipWork {
  std::int64_t TraceCol = 0, TraceRow = 0;  // global column and row of the area the trace began in
  int TraceLeft = 0;         // 1 once a point of the trace lies beyond that area
  std::string TraceKindCur;  // kind line of the block the outline is traced in
  // Whether the areas an outline encloses without touching them are filled;
  // tests turn it off to compare with what the clipping alone writes.
  bool FillEnclosed = true;
};

struct TracePoints {
  std::vector<std::int64_t> TraceX, TraceY;  // points of the current outline, global point units
  // For each point, whether a record may be closed before it as the list grows.
  std::vector<std::uint8_t> TraceLimited;
};

}  // namespace kav
