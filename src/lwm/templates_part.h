// The parts of the conversion state that the LWM writers own: the fixed and
// composed lines of the output file, the bounds its header covers, and the
// polygon record being written.
#pragma once

#include <string>

#include "platform/grow_list.h"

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

struct RecordValues {
  // Points in the polygon list of a record; while an outline is traced,
  // points in its trace (0: nothing open).
  int iStu2 = 0;
  std::string TplDrawPolygons;  // draw line of the record
  std::string KindLine;  // kind line of the record
  std::string LandFlag;  // "1" for land, "0" for water
  std::string PolyAttr;  // land flag, altitude and fraction of its polygon line
  int Rest = 0;          // vertices beyond its limit, carried into the next record
};

struct PolygonList {
  GrowList<float> PolyX, PolyY;  // vertices 1..iStu2 of the record being written
};

}  // namespace kav
