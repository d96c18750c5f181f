// TEMP$2.TMP: the cell blocks of TEMP.TMP gathered cell by cell, in the
// order of the sorted cell list.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lwm/block_index.h"
#include "lwm/lwm_parts.h"

namespace kav {

// The first line of TEMP$2.TMP, and the line behind each cell's lines.
extern const std::string_view kSectionsFirstLine;
extern const std::string_view kSectionsCellStart;

struct ByteRange {
  std::uint64_t from = 0, to = 0;
};
// The byte ranges of TEMP.TMP that are a cell's block lines in TEMP$2.TMP,
// in order: each block of the cell behind its cell start line, up to its
// datamark line, but none that starts inside a block taken before it.
void CellBlockRanges(const BlockIndex& index, std::int32_t key, std::vector<ByteRange>& ranges);
// Whether the first line of TEMP$2.TMP and the closing lines of every cell
// (its datamark, rule and Cellv EQU lines, an empty line and the next cell
// start) each hold the marker they are named for and no other.
bool SectionLinesHold(RecordFiles& s);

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

// Writes TEMP$2.TMP (as kSectionsWriteFile, closed at the end) from TEMP.TMP (closed):
// its first line "VTPStartCellID 0, ", then for each cell j of the list the
// lines of every block of that cell, in file order, followed by the cell's
// datamark, rule and Cellv EQU lines, an empty line and "vtpstartcellid".
//
// TEMP.TMP is read once: each cell start line is noted with its cell and
// the byte range of its block's lines (up to the next datamark line), and
// the ranges are then copied cell by cell. The result equals a search of the
// whole file for every cell, which copies the blocks of that cell and goes
// on searching behind each copied block's datamark line. When the lines of
// TEMP.TMP were noted as it was written (lwm/temp_index.h), the notes
// give the blocks and the file is read only for copying them.
// layout, when given, receives where each cell's lines stand.
void WriteCellSections(RecordFiles& s, SectionLayout* layout);

}  // namespace kav
