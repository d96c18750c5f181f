// The outlines of a SCASM source as the tool itself traces them: the source
// is converted by the tool's own library in a private folder, and every
// outline is collected, in degrees, as the shared finisher sees it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "preview/grid_position.h"

namespace kav::preview {

struct SourceOutline {
  std::vector<GeoPoint> points;
  // Input line of the outline's start statement.
  long line = 0;
};

struct SourceTrace {
  std::vector<SourceOutline> outlines;
  // The conversion's warnings, as it wrote them.
  std::vector<std::string> warnings;
};

// Throws PreviewError when the source cannot be converted.
SourceTrace TraceSourceOutlines(const std::filesystem::path& source);

}  // namespace kav::preview
