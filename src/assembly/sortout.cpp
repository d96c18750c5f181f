#include <optional>
#include <unordered_map>
#include <vector>

#include "assembly/assemble.h"
#include "assembly/markers.h"
#include "assembly/sort.h"

namespace kav {

const char* const kThirdTemp = "TEMP$3.TMP";

namespace {

// A record of TEMP$3.TMP: its draw line and every line after it up to the
// next draw line or the datamark line.
struct RecordRange {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
};

struct CellRecords {
  std::vector<RecordRange> records;
  // Records of each area, in file order; records whose draw line names no
  // whole area are in none and so never written.
  std::unordered_map<std::int32_t, std::vector<std::size_t>> by_area;
  std::optional<std::uint64_t> datamark_at;
};

// One pass over TEMP$3.TMP (file 4) up to its first datamark line.
CellRecords IndexRecords(State& s) {
  CellRecords cell;
  MarkerReader marks;
  std::optional<std::size_t> open;
  while (!s.files.AtEnd(kTempFile4)) {
    const std::uint64_t at = s.files.Tell(kTempFile4);
    s.files.ReadLine(kTempFile4, s.CurLine);
    const LineMarks m = marks.Classify(s.CurLine);
    if (m.draw || m.datamark) {
      if (open) cell.records[*open].to = at;
      open.reset();
    }
    if (m.datamark) {
      cell.datamark_at = at;
      return cell;
    }
    if (m.draw) {
      cell.records.push_back({at, at});
      open = cell.records.size() - 1;
      if (auto key = ReadPairKey(DrawAreaColumn(s.CurLine), DrawAreaRow(s.CurLine)))
        cell.by_area[*key].push_back(*open);
    }
  }
  if (open) cell.records[*open].to = s.files.Tell(kTempFile4);
  return cell;
}

void Out(State& s, const std::string& line) { s.files.WriteLine(kOutputFile, line); }

}  // namespace

void Sortout2(State& s) {
  SortArea(s);
  s.files.OpenRead(kTempFile4, kThirdTemp);
  const CellRecords cell = IndexRecords(s);

  // The records area by area in sorted order; those of one area keep their
  // order in the file.
  for (int j = 1; j <= s.iArea; ++j) {
    auto it = cell.by_area.find(PairKey(s.AreaX[j], s.AreaY[j]));
    if (it == cell.by_area.end()) continue;
    for (std::size_t r : it->second)
      s.files.CopyRange(kOutputFile, kTempFile4, cell.records[r].from, cell.records[r].to);
  }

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
