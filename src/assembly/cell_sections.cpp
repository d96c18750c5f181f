#include "assembly/cell_sections.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "assembly/line_scan.h"
#include "lwm/temp_index.h"
#include "lwm/markers.h"
#include "lwm/cells.h"
#include "platform/work_files.h"

namespace kav {


namespace {

BlockIndex IndexBlocks(RecordFiles& s) {
  BlockIndex index;
  MarkerReader marks;
  LineScan scan(s.files, kRecordsFile);
  std::string_view line;
  while (scan.Next(line)) {
    const LineMarks m = marks.Classify(line);
    const auto length = static_cast<std::uint32_t>(scan.NextStart() - scan.LineStart());
    if (m.datamark) index.Datamark(scan.LineStart(), length);
    if (m.cell_start)
      index.CellStart(scan.LineStart(), length,
                      ReadPairKey(CellStartColumn(line), CellStartRow(line)));
  }
  scan.Sync();
  index.End(s.files.Tell(kRecordsFile));
  return index;
}

// Copies the blocks of one cell; returns their bytes.
std::uint64_t CopyBlocksOfCell(RecordFiles& s, const BlockIndex& index, std::int32_t key,
                               std::vector<ByteRange>& ranges) {
  CellBlockRanges(index, key, ranges);
  std::uint64_t copied = 0;
  for (const ByteRange& r : ranges) {
    s.files.CopyRange(kSectionsWriteFile, kRecordsFile, r.from, r.to);
    copied += r.to - r.from;
  }
  return copied;
}

// The one marker a line written here is to hold, if any.
enum class Marker { kNone, kCellStart, kDatamark, kCellId };

// A line written here holds the marker it is named for and no other.
bool Holds(MarkerReader& reader, std::string_view line, Marker marker) {
  const LineMarks m = reader.Classify(line);
  return m.cell_start == (marker == Marker::kCellStart) &&
         m.datamark == (marker == Marker::kDatamark) && m.cell_id == (marker == Marker::kCellId) &&
         !m.draw;
}

}  // namespace

const std::string_view kSectionsFirstLine = "VTPStartCellID 0, ";
const std::string_view kSectionsCellStart = "vtpstartcellid";

void CellBlockRanges(const BlockIndex& index, std::int32_t key, std::vector<ByteRange>& ranges) {
  ranges.clear();
  const std::vector<std::uint32_t>* blocks = index.BlocksOf(key);
  if (!blocks) return;
  // A cell start line inside a block already taken is part of that
  // block's lines, not the start of another.
  std::uint64_t searched_to = 0;
  // With a block taken whose Resume is 500, a start line at 300 is skipped, while one at exactly
  // 500 opens the next range. This relies on the blocks of a key coming in file order.
  for (std::uint32_t b : *blocks) {
    const BlockIndex::Block& block = index[b];
    if (block.start_line < searched_to) continue;
    ranges.push_back({block.From(), block.to});
    searched_to = block.Resume();
  }
}

bool SectionLinesHold(RecordFiles& s) {
  MarkerReader reader;
  if (!Holds(reader, kSectionsFirstLine, Marker::kCellStart)) return false;
  for (int j = 1; j <= s.book.CellCount; ++j) {
    // The reader stands after a block's last line, never a draw line.
    reader = MarkerReader();
    if (!(Holds(reader, DatamarkLine(j), Marker::kDatamark) &&
          Holds(reader, s.tpl.TplRule, Marker::kNone) &&
          Holds(reader, CellEquLine(s.book.CellX[j], s.book.CellY[j]), Marker::kCellId) &&
          Holds(reader, "", Marker::kNone) &&
          Holds(reader, kSectionsCellStart, Marker::kCellStart)))
      return false;
  }
  return true;
}

void WriteCellSections(RecordFiles& s, SectionLayout* layout) {
  s.files.CreateWorkFile(kSectionsWriteFile, kSecondTemp);
  s.files.WriteLine(kSectionsWriteFile, kSectionsFirstLine);
  BlockIndex index;
  bool regular = false;
  if (s.book.CellCount > 0) {
    s.files.OpenRead(kRecordsFile, kFirstTemp);
    std::uint64_t size = 0;
    if (s.files.SizeOf(kFirstTemp, &size) && s.book.TempMarks &&
        s.book.TempMarks->Describes(size)) {
      index = std::move(s.book.TempMarks->blocks);
      index.End(size);
      regular = s.book.TempMarks->regular;
      s.book.TempMarks.reset();
    } else {
      index = IndexBlocks(s);
    }
  }
  regular = regular && SectionLinesHold(s);
  std::vector<ByteRange> ranges;
  if (layout) {
    layout->sections.assign(static_cast<std::size_t>(std::max(s.book.CellCount, 0)), {});
    layout->ends.assign(layout->sections.size(), 0);
  }
  for (int j = 1; j <= s.book.CellCount; ++j) {
    const std::uint64_t at = s.files.Written(kSectionsWriteFile);
    const std::uint64_t blocks =
        CopyBlocksOfCell(s, index, PairKey(s.book.CellX[j], s.book.CellY[j]), ranges);
    if (layout) layout->sections[static_cast<std::size_t>(j - 1)] = {at, blocks};
    s.book.TplDatamark = DatamarkLine(j);
    s.files.WriteLine(kSectionsWriteFile, s.book.TplDatamark);
    s.files.WriteLine(kSectionsWriteFile, s.tpl.TplRule);
    s.book.TplCellEqu = CellEquLine(s.book.CellX[j], s.book.CellY[j]);
    s.files.WriteLine(kSectionsWriteFile, s.book.TplCellEqu);
    if (layout) layout->ends[static_cast<std::size_t>(j - 1)] = s.files.Written(kSectionsWriteFile);
    s.files.WriteLine(kSectionsWriteFile, "");
    s.files.WriteLine(kSectionsWriteFile, kSectionsCellStart);
  }
  if (layout) layout->regular = regular;
  if (s.book.CellCount > 0) s.files.Close(kRecordsFile);
  s.files.Close(kSectionsWriteFile);
}

}  // namespace kav
