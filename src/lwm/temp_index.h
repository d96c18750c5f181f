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

#include "platform/files.h"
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
  // The draw lines of the record heads in file order: where each starts
  // and the area it names, so that the records of a cell are found without
  // reading its lines again. Only while every draw line was noted with an
  // area its text reads back exactly (draws_noted), and for at most
  // kMostDraws of them, so that the notes of a huge file stay small.
  // Eight bytes a line: the offset in 40 bits, the column and row in 12
  // each.
  class Draw {
   public:
    static constexpr std::uint64_t kOffsets = std::uint64_t{1} << 40;
    // A draw line at offset at < kOffsets naming area column, row, each
    // within -999 to 999.
    Draw(std::uint64_t at, int column, int row)
        : bits_(at << 24 | static_cast<std::uint64_t>(column + kBias) << 12 |
                static_cast<std::uint64_t>(row + kBias)) {}
    std::uint64_t At() const { return bits_ >> 24; }
    std::int16_t Column() const { return static_cast<std::int16_t>((bits_ >> 12 & 0xfff) - kBias); }
    std::int16_t Row() const { return static_cast<std::int16_t>((bits_ & 0xfff) - kBias); }

   private:
    static constexpr int kBias = 2048;
    std::uint64_t bits_;
  };
  static constexpr std::size_t kMostDraws = std::size_t{1} << 21;
  std::vector<Draw> draws;
  bool draws_noted = true;

  // The notes describe a file of this many bytes exactly.
  bool Describes(std::uint64_t file_bytes) const { return complete && file_bytes == bytes; }
};


// A line of TEMP.TMP, through the record sink.
void WriteTempLine(RecordOutput& out, std::string_view line, TempLine kind);
// A record head's draw line, naming area (column, row), through the sink.
void WriteDrawLine(RecordOutput& out, std::string_view line, float column, float row);
// Writes a line to TEMP.TMP (kRecordsFile) and notes it in book.TempMarks.
void WriteTempLineNow(FileTable& files, CellBook& book, std::string_view line, TempLine kind);
// Writes a record head's draw line (TempLine::kDraw), which names area
// (column, row) after its third and fourth comma, and notes where it stands.
void WriteDrawLineNow(FileTable& files, CellBook& book, std::string_view line, float column,
                      float row);
// The same for plain lines at once, given with their line ends.
void WritePlainTempLines(FileTable& files, CellBook& book, std::string_view text);

}  // namespace kav
