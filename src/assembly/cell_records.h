// The records of one cell as TEMP$3.TMP holds them: where each record's
// lines lie in the file, and the output of the cell in area order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "lwm/markers.h"
#include "assembly/assembly_parts.h"
#include "platform/files.h"

namespace kav {

// A record: its draw line and every line after it up to the next draw line
// or the datamark line, as byte offsets [from, to) in TEMP$3.TMP.
struct RecordRange {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
};

struct CellRecords {
  std::vector<RecordRange> records;
  // The records whose draw line names a whole area, ordered by area row,
  // then column, then file position; the others are never written.
  struct Placed {
    std::int16_t row, col;
    std::size_t record;
  };
  std::vector<Placed> placed;
  std::optional<std::uint64_t> datamark_at;
};

// Notes the records of TEMP$3.TMP from its lines in file order, up to its
// first datamark line; later lines change nothing.
class RecordIndexer {
 public:
  // The next line, which starts at byte offset at, as a fresh MarkerReader
  // classifies it.
  void Take(std::string_view line, std::uint64_t at, const LineMarks& m);
  // A draw line at offset at whose area numbers were read already.
  void TakeDraw(std::uint64_t at, double area_column, double area_row);
  // The same for an area noted as 16-bit numbers, which always name one.
  void TakeNotedDraw(std::uint64_t at, std::int16_t area_column, std::int16_t area_row);
  // Room for this many records, when they are known ahead.
  void Reserve(std::size_t records);
  // The lines the indexer still needs: none once it has seen the datamark.
  bool Done() const { return cell_.datamark_at.has_value(); }
  // The end of the file at byte offset end.
  CellRecords Finish(std::uint64_t end);

 private:
  CellRecords cell_;
  std::optional<std::size_t> open_;
};

// Writes the records of the cell to the output file, area by area in the
// order of AreaX/AreaY(1..iArea) (sorted, each area once). text, when given,
// holds TEMP$3.TMP from its first byte on, at least up to the end of the
// last record; otherwise the records are copied from kSplitCellFile, open for reading.
// Counts the records and areas written in s.
void WriteRecordsByArea(FileTable& files, AssemblyLists& s, const CellRecords& cell,
                        const std::string* text);

}  // namespace kav
