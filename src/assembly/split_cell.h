// One cell on its way from TEMP$2.TMP through TEMP$3.TMP into the output,
// while its lines are small enough to be held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assembly/cell_records.h"
#include "assembly/assembly_parts.h"
#include "platform/files.h"

namespace kav {

// A cell's part of TEMP$3.TMP up to this size is also kept in memory, so
// that its records need not be read back; a larger one is read back.
constexpr std::size_t kHeldCellBytes = std::size_t{4} << 20;

// What the split of one cell leaves for its output: the records as a
// reading of TEMP$3.TMP finds them, and the file's text while it is small.
struct SplitCell {
  CellRecords records;
  std::string text;
  bool held = true;
  // The areas of its records in file order, and its Cellv EQU line.
  std::vector<std::int16_t> area_x, area_y;
  std::string equ_line;
  // The draw lines of its block lines as they were noted while TEMP.TMP was
  // written (lwm/temp_index.h), by their offset in text, when noted is set.
  struct Draw {
    std::size_t at = 0;
    std::int16_t column = 0, row = 0;
  };
  std::vector<Draw> draws;
  bool noted = false;
};

// For a cell whose lines are known to hold no marker word but the draw
// lines of their records and the closing lines written with them, held in
// cell.text (its first `blocks` bytes its block lines, then its datamark,
// rule and Cellv EQU lines): finds its records at their draw lines, which
// the head of each record writes right behind an empty line (no other line
// of such a cell starts that way), notes their areas, and appends to the
// text what TEMP$3.TMP gets more, the Cellv EQU line once more and an
// empty line. With draw lines noted, those are taken instead of a search,
// once each is found where it was noted.
void IndexHeldCell(SplitCell& cell, std::uint64_t blocks);

// Makes the cell's areas the area list of s (AreaX/AreaY(1..iArea)) and
// its Cellv EQU line s.Line, as a reading of its lines leaves them.
void TakeCellAreas(AssemblyLists& s, const SplitCell& cell);

// Writes a split cell into the output: its records area by area, which it
// has already found, then its closing lines; the text of TEMP$3.TMP is
// read back only when it was not kept.
void WriteSplitCell(FileTable& files, AssemblyLists& s, const SplitCell& cell);

}  // namespace kav
