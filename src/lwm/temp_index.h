// The marker lines of TEMP.TMP, noted while the tool writes the file, so
// that the final assembly finds the cell blocks without reading the whole
// file line by line, and knows when the blocks hold nothing but records.
//
// Every line the tool writes into TEMP.TMP goes through WriteTempLine with
// what its writer expects of it. Lines other than empty and vertex lines
// are classified as the assembly's reader will classify them, so the notes
// describe the file exactly. They are used only when they cover every byte
// of the file: a line written past them, or another file of the same name,
// leaves the assembly to read the file itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/line_writer.h"
#include "lwm/block_index.h"
#include "lwm/cell_book.h"
#include "lwm/markers.h"
#include "lwm/record_sink.h"
#include "lwm/temp_line.h"

namespace kav {

struct TempIndex {
  BlockIndex blocks;        // from the marker lines noted so far
  std::uint64_t bytes = 0;  // bytes of the lines noted
  // Every byte written to the file went through WriteTempLine.
  bool complete = true;
  // Every line held the markers its writer expected: the draw lines are
  // those of the record heads, and no other line holds a marker word but
  // the cell start, datamark and Cellv EQU lines.
  bool regular = true;
  MarkerReader reader;

  // The notes describe a file of this many bytes exactly.
  bool Describes(std::uint64_t file_bytes) const { return complete && file_bytes == bytes; }
};


// A line of TEMP.TMP, through the record sink.
void WriteTempLine(RecordOutput& out, std::string_view line, TempLine kind);
// Writes a line to TEMP.TMP (kRecordsFile of the table, or the file lent
// to the writing thread) and notes it in book.TempMarks.
void WriteTempLineNow(LineWriter& temp, CellBook& book, std::string_view line, TempLine kind);
// The same for plain lines at once, given with their line ends.
void WritePlainTempLines(LineWriter& temp, CellBook& book, std::string_view text);

}  // namespace kav
