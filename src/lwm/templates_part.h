// The parts of the conversion state that hold the fixed and composed lines
// of the output file and the bounds its header covers.
#pragma once

#include <string>


namespace kav {

struct Templates {
  std::string TplRule;          // rule line between sections
  std::string TplMacros;        // include line of the macros
  std::string TplHeaders;       // include line of the headers
  std::string TplComment;       // comment line with the covered position
  std::string TplBlank;         // blank line after it
  std::string TplBGLHeader;     // BGLHeader line with the covered bounds
  std::string TplLWMHeader;     // label of the LWM header
  std::string TplFileHeader;    // LWMFileHeader line
  std::string TplLWMStart;      // label where the cell data start
  std::string TplDatamark0;     // label before the first cell's data
  std::string TplIndexStart;    // label of the cell index
  std::string TplIndexHeader;   // LWMIndexHeader line with the cell count
  std::string TplIndexData;     // label of the index entries
  std::string TplIndexEntry;    // index entry of one cell
  std::string TplLWMEnd;        // label after the data
  std::string CellLabel;        // Cellv label of the index entry being written
};

struct HeaderValues {
  // Bounds of the cells written, as SortCells found them.
  float MinCellX = 0, MinCellY = 0, MaxCellX = 0, MaxCellY = 0;
  // Edges of the BGLHeader line, from those bounds.
  float LatTop = 0, LatLow = 0, LonEast = 0, LonWest = 0;
};

}  // namespace kav
