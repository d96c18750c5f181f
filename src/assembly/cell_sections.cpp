#include "assembly/cell_sections.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "assembly/line_scan.h"
#include "assembly/temp_index.h"
#include "assembly/markers.h"
#include "lwm/cells.h"

namespace kav {

const char* const kFirstTemp = "TEMP.TMP";
const char* const kSecondTemp = "TEMP$2.TMP";

namespace {

BlockIndex IndexBlocks(State& s) {
  BlockIndex index;
  MarkerReader marks;
  LineScan scan(s.files, kTempFile);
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
  index.End(s.files.Tell(kTempFile));
  return index;
}

// Copies the blocks of one cell; returns their bytes. A cell start line
// inside a block that was just copied is part of that block's lines, not
// the start of another.
std::uint64_t CopyBlocksOfCell(State& s, const BlockIndex& index, std::int32_t key) {
  const std::vector<std::uint32_t>* blocks = index.BlocksOf(key);
  if (!blocks) return 0;
  std::uint64_t searched_to = 0, copied = 0;
  for (std::uint32_t b : *blocks) {
    const BlockIndex::Block& block = index[b];
    if (block.start_line < searched_to) continue;
    s.files.CopyRange(kTempFile4, kTempFile, block.From(), block.to);
    copied += block.to - block.From();
    searched_to = block.Resume();
  }
  return copied;
}

// A line written here holds the marker it is named for and no other.
bool Holds(MarkerReader& reader, std::string_view line, bool cell_start, bool datamark,
           bool cell_id) {
  const LineMarks m = reader.Classify(line);
  return m.cell_start == cell_start && m.datamark == datamark && m.cell_id == cell_id && !m.draw;
}

}  // namespace

void WriteCellSections(State& s) { WriteCellSections(s, nullptr); }

void WriteCellSections(State& s, SectionLayout* layout) {
  s.files.Create(kTempFile4, kSecondTemp);
  constexpr std::string_view kFirstLine = "VTPStartCellID 0, ";
  s.files.WriteLine(kTempFile4, kFirstLine);
  BlockIndex index;
  bool regular = false;
  if (s.CellCount > 0) {
    s.files.OpenRead(kTempFile, kFirstTemp);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(s.files.PathOf(kFirstTemp), ec);
    if (!ec && s.TempMarks && s.TempMarks->Describes(size)) {
      index = std::move(s.TempMarks->blocks);
      index.End(size);
      regular = s.TempMarks->regular;
      s.TempMarks.reset();
    } else {
      index = IndexBlocks(s);
    }
  }
  MarkerReader reader;
  regular = regular && Holds(reader, kFirstLine, true, false, false);
  if (layout) {
    layout->sections.assign(static_cast<std::size_t>(std::max(s.CellCount, 0)), {});
    layout->ends.assign(layout->sections.size(), 0);
  }
  for (int j = 1; j <= s.CellCount; ++j) {
    const std::uint64_t at = s.files.Written(kTempFile4);
    const std::uint64_t blocks = CopyBlocksOfCell(s, index, PairKey(s.CellX[j], s.CellY[j]));
    if (layout) layout->sections[static_cast<std::size_t>(j - 1)] = {at, blocks};
    s.TplDatamark = DatamarkLine(j);
    s.files.WriteLine(kTempFile4, s.TplDatamark);
    s.files.WriteLine(kTempFile4, s.TplRule);
    s.TplCellEqu = CellEquLine(s.CellX[j], s.CellY[j]);
    s.files.WriteLine(kTempFile4, s.TplCellEqu);
    if (layout) layout->ends[static_cast<std::size_t>(j - 1)] = s.files.Written(kTempFile4);
    s.files.WriteLine(kTempFile4, "");
    s.files.WriteLine(kTempFile4, "vtpstartcellid");
    if (regular) {
      // The reader stands after a block's last line, never a draw line.
      reader = MarkerReader();
      regular = Holds(reader, s.TplDatamark, false, true, false) &&
                Holds(reader, s.TplRule, false, false, false) &&
                Holds(reader, s.TplCellEqu, false, false, true) &&
                Holds(reader, "", false, false, false) &&
                Holds(reader, "vtpstartcellid", true, false, false);
    }
  }
  if (layout) layout->regular = regular;
  if (s.CellCount > 0) s.files.Close(kTempFile);
  s.files.Close(kTempFile4);
}

}  // namespace kav
