#include "assembly/cell_records.h"

#include <algorithm>
#include <string>

#include "assembly/assemble.h"
#include "assembly/cell_records.h"
#include "assembly/sort.h"
#include "lwm/markers.h"
#include "platform/work_files.h"

namespace kav {

void RecordIndexer::Take(std::string_view line, std::uint64_t at, const LineMarks& m) {
  if (Done()) return;
  if (m.draw || m.datamark) {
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
  if (ReadWholePair(area_column, area_row, col, row)) cell_.placed.push_back({row, col, *open_});
}

void RecordIndexer::TakeNotedDraw(std::uint64_t at, std::int16_t area_column,
                                  std::int16_t area_row) {
  if (Done()) return;
  if (open_) cell_.records[*open_].to = at;
  cell_.records.push_back({at, at});
  open_ = cell_.records.size() - 1;
  cell_.placed.push_back({area_row, area_column, *open_});
}

void RecordIndexer::Reserve(std::size_t records) {
  cell_.records.reserve(records);
  cell_.placed.reserve(records);
}

CellRecords RecordIndexer::Finish(std::uint64_t end) {
  if (!Done() && open_) cell_.records[*open_].to = end;
  open_.reset();
  const std::vector<CellRecords::Placed>& placed = cell_.placed;
  const std::vector<std::size_t> order = StableRowColumnOrder(
      placed.size(), [&](std::size_t k) { return placed[k].row; },
      [&](std::size_t k) { return placed[k].col; });
  std::vector<CellRecords::Placed> sorted(placed.size());
  for (std::size_t k = 0; k < order.size(); ++k) sorted[k] = placed[order[k]];
  cell_.placed = std::move(sorted);
  return std::move(cell_);
}

void WriteRecordsByArea(FileTable& files, AssemblyLists& s, const CellRecords& cell,
                        const std::string* text) {
  // Records that follow one another in the file, as the fill records of an
  // outline along a row of areas do, are written as one range.
  RecordRange run;
  auto write_run = [&] {
    if (run.to == run.from) return;
    if (text)
      files.WriteBytes(kOutputFile, std::string_view(*text).substr(run.from, run.to - run.from));
    else
      files.CopyRange(kOutputFile, kSplitCellFile, run.from, run.to);
  };
  // Both lists run by row, then column: one walk along each.
  auto p = cell.placed.begin();
  for (int j = 1; j <= s.iArea; ++j) {
    const std::int16_t row = s.AreaY[j], col = s.AreaX[j];
    while (p != cell.placed.end() && (p->row < row || (p->row == row && p->col < col))) ++p;
    const auto first = p;
    for (; p != cell.placed.end() && p->row == row && p->col == col; ++p) {
      const RecordRange& r = cell.records[p->record];
      if (r.from == run.to && run.to != run.from) {
        run.to = r.to;
      } else {
        write_run();
        run = r;
      }
    }
    s.RecordsWritten += p - first;
    s.AreasWritten += p != first;
  }
  write_run();
}

}  // namespace kav
