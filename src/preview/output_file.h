// Reading an output file of kavelor back into its polygons: every record
// with its cell, area, land flag and vertices, the vertices also in degrees.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "preview/grid_position.h"

namespace kav::preview {

struct LwmPolygon {
  int cell_col = 0, cell_row = 0;
  int area_col = 0, area_row = 0;
  bool land = false;
  // The kind line of the record as written (it may be empty).
  std::string kind;
  // Vertices in point units of the area, as written, and in degrees.
  std::vector<double> x, y;
  std::vector<GeoPoint> vertices;
  // Line number of the record's draw line.
  long line = 0;
};

struct LwmCell {
  int col = 0, row = 0;
};

struct LwmFile {
  std::vector<LwmPolygon> polygons;
  // Every cell the file labels, in file order, also those without records.
  std::vector<LwmCell> cells;
};

// Parses the text of an output file; name is used in messages. Throws
// PreviewError for a text that is not a complete output file of kavelor.
LwmFile ParseOutputFile(std::string_view text, const std::string& name);
LwmFile ReadOutputFile(const std::filesystem::path& path);

// Warnings for records with a vertex outside 0..255 of their area, which a
// correct clipping never writes: one line for each of the first max such
// records, then one line with the number of the others.
std::vector<std::string> OutsideVertexWarnings(const LwmFile& file, const std::string& name,
                                               std::size_t max);

}  // namespace kav::preview
