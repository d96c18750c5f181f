// TEMP$2.TMP: the cell blocks of TEMP.TMP gathered cell by cell, in the
// order of the sorted cell list.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/state.h"

namespace kav {

extern const char* const kFirstTemp;
extern const char* const kSecondTemp;

// Writes TEMP$2.TMP (as file 4, closed at the end) from TEMP.TMP (closed):
// its first line "VTPStartCellID 0, ", then for each cell j of the list the
// lines of every block of that cell, in file order, followed by the cell's
// datamark, rule and Cellv EQU lines, an empty line and "vtpstartcellid".
//
// TEMP.TMP is read once: each cell start line is noted with its cell and
// the byte range of its block's lines (up to the next datamark line), and
// the ranges are then copied cell by cell. The result equals a search of the
// whole file for every cell, which copies the blocks of that cell and goes
// on searching behind each copied block's datamark line. When the lines of
// TEMP.TMP were noted as it was written (assembly/temp_index.h), the notes
// give the blocks and the file is read only for copying them.
void WriteCellSections(State& s);

// Where the cells' lines stand in TEMP$2.TMP, for reading them back by size.
struct SectionLayout {
  // Cell j's lines (j - 1 here): the offset of its first block line, and the
  // bytes of its block lines, behind which its datamark, rule and Cellv EQU
  // lines follow.
  struct Section {
    std::uint64_t at = 0;
    std::uint64_t blocks = 0;
  };
  std::vector<Section> sections;
  // Where the cell's lines end, behind its Cellv EQU line.
  std::vector<std::uint64_t> ends;
  std::uint64_t EndOf(std::size_t cell) const { return ends[cell]; }
  // Whether no line of the file holds a marker word but the draw lines that
  // start the records and the lines written here, each holding the marker
  // it is named for: TEMP.TMP was noted whole and regular.
  bool regular = false;
};
void WriteCellSections(State& s, SectionLayout* layout);

}  // namespace kav
