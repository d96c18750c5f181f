#include <algorithm>
#include <string>

#include "assembly/assemble.h"
#include "assembly/cell_records.h"
#include "assembly/markers.h"
#include "assembly/sort.h"

namespace kav {

const char* const kThirdTemp = "TEMP$3.TMP";

void RecordIndexer::Take(std::string_view line, std::uint64_t at, const LineMarks& m) {
  if (Done()) return;
  if (m.draw || m.datamark) {
    // The end is exclusive: a record stops where the next draw or datamark line starts.
    if (open_) cell_.records[*open_].to = at;
    open_.reset();
  }
  if (m.datamark) {
    cell_.datamark_at = at;
    return;
  }
  if (m.draw) TakeDraw(at, DrawAreaColumn(line), DrawAreaRow(line));
}

void RecordIndexer::TakeDraw(std::uint64_t at, double area_column, double area_row) {
  if (Done()) return;
  if (open_) cell_.records[*open_].to = at;
  cell_.records.push_back({at, at});
  open_ = cell_.records.size() - 1;
  std::int16_t col = 0, row = 0;
  // A record whose area is not a pair of whole 16-bit numbers, such as column 3.5, gets no place,
  // so WriteRecordsByArea passes it over.
  if (ReadWholePair(area_column, area_row, col, row)) cell_.placed.push_back({row, col, *open_});
}

CellRecords RecordIndexer::Finish(std::uint64_t end) {
  if (!Done() && open_) cell_.records[*open_].to = end;
  open_.reset();
  std::stable_sort(cell_.placed.begin(), cell_.placed.end(),
                   [](const CellRecords::Placed& a, const CellRecords::Placed& b) {
                     if (a.row != b.row) return a.row < b.row;
                     return a.col < b.col;
                   });
  return std::move(cell_);
}

namespace {

// One pass over TEMP$3.TMP (file 4) up to its first datamark line.
CellRecords IndexRecords(State& s) {
  RecordIndexer indexer;
  MarkerReader marks;
  while (!s.files.AtEnd(kTempFile4) && !indexer.Done()) {
    const std::uint64_t at = s.files.Tell(kTempFile4);
    s.files.ReadLine(kTempFile4, s.CurLine);
    indexer.Take(s.CurLine, at, marks.Classify(s.CurLine));
  }
  return indexer.Finish(s.files.Tell(kTempFile4));
}

void Out(State& s, const std::string& line) { s.files.WriteLine(kOutputFile, line); }

}  // namespace

void WriteRecordsByArea(State& s, const CellRecords& cell, const std::string* text) {
  // Both lists run by row, then column: one walk along each.
  auto p = cell.placed.begin();
  for (int j = 1; j <= s.iArea; ++j) {
    const std::int16_t row = s.AreaY[j], col = s.AreaX[j];
    while (p != cell.placed.end() && (p->row < row || (p->row == row && p->col < col))) ++p;
    for (; p != cell.placed.end() && p->row == row && p->col == col; ++p) {
      const RecordRange& r = cell.records[p->record];
      if (text)
        s.files.WriteBytes(kOutputFile, std::string_view(*text).substr(r.from, r.to - r.from));
      else
        s.files.CopyRange(kOutputFile, kTempFile4, r.from, r.to);
    }
  }
}

void Sortout2(State& s) {
  SortArea(s);
  s.files.OpenRead(kTempFile4, kThirdTemp);
  const CellRecords cell = IndexRecords(s);

  // The records area by area in sorted order; those of one area keep their
  // order in the file.
  WriteRecordsByArea(s, cell, nullptr);

  // The cell's closing lines: its datamark line, the rule line and the
  // Cellv EQU line, then two empty lines.
  if (cell.datamark_at) {
    s.files.Seek(kTempFile4, *cell.datamark_at);
    for (int k = 0; k < 3; ++k) {
      s.files.ReadLine(kTempFile4, s.CurLine);
      Out(s, s.CurLine);
    }
    Out(s, "");
    Out(s, "");
  } else {
    // No datamark line at all: only the last line of the file is written.
    Out(s, s.CurLine);
  }
  s.files.Close(kTempFile4);
}

}  // namespace kav
