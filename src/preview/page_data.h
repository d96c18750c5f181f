// The data of the HTML page: the records of an output file and the source
// outlines as columns of whole numbers, each packed in the smallest integer
// type that holds all its values, read by the page as typed arrays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/svg_picture.h"

namespace kav::preview {

// Source outline points are kept to a sixteenth of a point unit.
constexpr int kOutlineSubunits = 16;

struct PackedColumn {
  std::string type;        // "u8", "i8", "u16", "i16", "u32" or "i32"
  std::size_t length = 0;  // number of values
  std::string bytes;       // the values, little-endian
};

// Throws PreviewError for a value that no 32-bit type holds.
PackedColumn PackColumn(const std::vector<std::int64_t>& values);

struct PageData {
  // Runs of consecutive records in one cell, in file order: the cell and
  // the number of records.
  PackedColumn run_col, run_row, run_records;
  // Every cell the file labels, also those without records.
  PackedColumn cell_col, cell_row;
  // Per record: area column + 32 * area row + 1024 * land flag; the number
  // of vertices; the line of its draw line minus that of the record before.
  PackedColumn record_area, record_vertices, record_line_step;
  // x, y of every vertex, record after record, to the nearest point unit.
  PackedColumn vertices;
  // Per source outline its number of points and its start line; its points
  // as x, y on the whole grid (point units from 180 W and from the North
  // Pole) in kOutlineSubunits steps.
  PackedColumn outline_points, outline_line, outline_xy;
};

PageData PackPageData(const LwmFile& file, const std::vector<SourceOutline>* outlines);

// The page's data as one JSON object: names, counts, the frame of the whole
// region and the packed columns in base64. The text holds no "<", so it
// cannot end the script element that carries it.
std::string PageDataJson(const PictureInput& in);

}  // namespace kav::preview
