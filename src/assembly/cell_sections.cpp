#include "assembly/cell_sections.h"

#include <unordered_map>
#include <vector>

#include "assembly/line_scan.h"
#include "assembly/markers.h"
#include "lwm/cells.h"

namespace kav {

const char* const kFirstTemp = "TEMP.TMP";
const char* const kSecondTemp = "TEMP$2.TMP";

namespace {

struct Block {
  std::uint64_t start_line = 0;  // offset of the cell start line
  std::uint64_t from = 0;        // first line after it
  std::uint64_t to = 0;          // its datamark line, or the end of the file
  std::uint64_t resume = 0;      // the line after that datamark line
};

// Blocks of each cell in file order, by cell key.
struct BlockIndex {
  std::vector<Block> blocks;
  std::unordered_map<std::int32_t, std::vector<std::size_t>> by_cell;
};

BlockIndex IndexBlocks(State& s) {
  BlockIndex index;
  MarkerReader marks;
  std::vector<std::size_t> waiting;  // blocks whose datamark line is still ahead
  LineScan scan(s.files, kTempFile);
  std::string_view line;
  while (scan.Next(line)) {
    const std::uint64_t at = scan.LineStart();
    const LineMarks m = marks.Classify(line);
    const std::uint64_t next = scan.NextStart();
    if (m.datamark) {
      for (std::size_t b : waiting) {
        index.blocks[b].to = at;
        index.blocks[b].resume = next;
      }
      waiting.clear();
    }
    if (m.cell_start) {
      Block b;
      b.start_line = at;
      b.from = next;
      index.blocks.push_back(b);
      waiting.push_back(index.blocks.size() - 1);
      if (auto key = ReadPairKey(CellStartColumn(line), CellStartRow(line)))
        index.by_cell[*key].push_back(index.blocks.size() - 1);
    }
  }
  scan.Sync();
  const std::uint64_t end = s.files.Tell(kTempFile);
  for (std::size_t b : waiting) index.blocks[b].to = index.blocks[b].resume = end;
  return index;
}

// Copies the blocks of one cell. A cell start line inside a block that was
// just copied is part of that block's lines, not the start of another.
void CopyBlocksOfCell(State& s, const BlockIndex& index, std::int32_t key) {
  auto it = index.by_cell.find(key);
  if (it == index.by_cell.end()) return;
  std::uint64_t searched_to = 0;
  for (std::size_t b : it->second) {
    const Block& block = index.blocks[b];
    if (block.start_line < searched_to) continue;
    s.files.CopyRange(kTempFile4, kTempFile, block.from, block.to);
    searched_to = block.resume;
  }
}

}  // namespace

void WriteCellSections(State& s) {
  s.files.Create(kTempFile4, kSecondTemp);
  s.files.WriteLine(kTempFile4, "VTPStartCellID 0, ");
  BlockIndex index;
  if (s.CellCount > 0) {
    s.files.OpenRead(kTempFile, kFirstTemp);
    index = IndexBlocks(s);
  }
  for (int j = 1; j <= s.CellCount; ++j) {
    CopyBlocksOfCell(s, index, PairKey(s.CellX[j], s.CellY[j]));
    s.TplDatamark = DatamarkLine(j);
    s.files.WriteLine(kTempFile4, s.TplDatamark);
    s.files.WriteLine(kTempFile4, s.TplRule);
    s.TplCellEqu = CellEquLine(s.CellX[j], s.CellY[j]);
    s.files.WriteLine(kTempFile4, s.TplCellEqu);
    s.files.WriteLine(kTempFile4, "");
    s.files.WriteLine(kTempFile4, "vtpstartcellid");
  }
  if (s.CellCount > 0) s.files.Close(kTempFile);
  s.files.Close(kTempFile4);
}

}  // namespace kav
