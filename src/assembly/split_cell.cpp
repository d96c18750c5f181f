#include "assembly/split_cell.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "assembly/assemble.h"
#include "assembly/sort.h"
#include "lwm/markers.h"
#include "lwm/whole_number.h"
#include "platform/work_files.h"

namespace kav {

namespace {

// The start of a record's draw line as the record head writes it, and the
// place in it of its first capital D, a letter rare in the other lines.
constexpr std::string_view kDrawStart = "        LWMDataAreaDrawPolygons";
constexpr std::size_t kDrawD = 11;

// Whether a line end stands at offset at of blocks, as compare tells it
// (which throws for an offset beyond the end); two bytes looked at, without
// a call.
bool LineEndAt(std::string_view blocks, std::size_t at) {
  if (at < blocks.size() && blocks.size() - at >= 2)
    return blocks[at] == '\r' && blocks[at + 1] == '\n';
  return blocks.compare(at, 2, "\r\n") == 0;
}

// Whether blocks from offset q on (q within it) start as a draw line:
// compared as four 8-byte words, the last two overlapping, without a call.
bool DrawStartAt(std::string_view blocks, std::size_t q) {
  static_assert(kDrawStart.size() > 24 && kDrawStart.size() <= 32);
  if (blocks.size() - q < kDrawStart.size()) return false;
  auto word = [](const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
  };
  const char* const p = blocks.data() + q;
  const char* const d = kDrawStart.data();
  constexpr std::size_t last = kDrawStart.size() - 8;
  return word(p) == word(d) && word(p + 8) == word(d + 8) && word(p + 16) == word(d + 16) &&
         word(p + last) == word(d + last);
}

// Whether a draw line of a record starts at offset q of blocks, as
// NextDrawLine finds one.
bool DrawLineAt(std::string_view blocks, std::size_t q) {
  return q >= 2 && DrawStartAt(blocks, q) && LineEndAt(blocks, q - 2) &&
         (q == 2 || LineEndAt(blocks, q - 4));
}

// Whether the noted draw lines of the cell stand where they were noted, in
// order; then they are the draw lines a search finds: the notes hold every
// line of TEMP.TMP that can hold the draw marker.
bool NotedDrawsHold(const SplitCell& cell, std::string_view blocks) {
  std::size_t after = 0;
  for (const SplitCell::Draw& d : cell.draws) {
    if (d.at < after || d.at >= blocks.size() || !DrawLineAt(blocks, d.at)) return false;
    after = d.at + kDrawStart.size();
  }
  return true;
}

// The next draw line of a record in blocks from offset from on: a line that
// starts as the record head writes it, right behind an empty line; npos
// when there is none.
std::size_t NextDrawLine(std::string_view blocks, std::size_t from) {
  // From beyond the text (a last line without its line end) nothing follows.
  if (from >= blocks.size()) return std::string_view::npos;
  const char* const data = blocks.data();
  std::size_t p = from + kDrawD;
  while (p < blocks.size()) {
    const void* d = std::memchr(data + p, 'D', blocks.size() - p);
    if (!d) return std::string_view::npos;
    const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(d) - data) - kDrawD;
    p = q + kDrawD + 1;
    if (q < 2 || blocks.compare(q, kDrawStart.size(), kDrawStart) != 0) continue;
    if (blocks.compare(q - 2, 2, "\r\n") != 0) continue;
    if (q != 2 && blocks.compare(q - 4, 2, "\r\n") != 0) continue;
    return q;
  }
  return std::string_view::npos;
}
// The first three lines of text from byte offset at, read as the file
// table reads lines; false when it holds fewer.
bool ThreeLines(const std::string& text, std::size_t at, std::string_view out[3]) {
  for (int k = 0; k < 3; ++k) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) return false;
    std::string_view line(text.data() + at, nl - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out[k] = line;
    at = nl + 1;
  }
  return true;
}

}  // namespace

void WriteSplitCell(FileTable& files, AssemblyLists& s, const SplitCell& cell) {
  const CellRecords& rec = cell.records;
  std::string_view closing[3];
  if (!cell.held || (rec.datamark_at && !ThreeLines(cell.text, *rec.datamark_at, closing))) {
    SortArea(s);
    files.OpenRead(kSplitCellFile, kThirdTemp);
    WriteRecordsByArea(files, s, rec, nullptr);
    if (rec.datamark_at) {
      files.Seek(kSplitCellFile, *rec.datamark_at);
      for (int k = 0; k < 3; ++k) {
        files.ReadLine(kSplitCellFile, s.Line);
        files.WriteLine(kOutputFile, s.Line);
      }
      files.WriteLine(kOutputFile, "");
      files.WriteLine(kOutputFile, "");
    } else {
      s.Line.clear();
      files.WriteLine(kOutputFile, s.Line);
    }
    files.Close(kSplitCellFile);
    return;
  }
  SortArea(s);
  WriteRecordsByArea(files, s, rec, &cell.text);
  if (rec.datamark_at) {
    for (const std::string_view line : closing) files.WriteLine(kOutputFile, line);
    s.Line.assign(closing[2]);
    files.WriteLine(kOutputFile, "");
    files.WriteLine(kOutputFile, "");
  } else {
    // No datamark line at all: the last line of the file, the empty one.
    s.Line.clear();
    files.WriteLine(kOutputFile, s.Line);
  }
}

void IndexHeldCell(SplitCell& cell, std::uint64_t blocks_bytes) {
  std::string& text = cell.text;
  cell.area_x.clear();
  cell.area_y.clear();
  RecordIndexer indexer;
  const std::string_view blocks(text.data(), static_cast<std::size_t>(blocks_bytes));
  const bool noted = cell.noted && NotedDrawsHold(cell, blocks);
  if (noted) {
    cell.area_x.reserve(cell.draws.size());
    cell.area_y.reserve(cell.draws.size());
    indexer.Reserve(cell.draws.size());
    for (const SplitCell::Draw& d : cell.draws) {
      cell.area_x.push_back(d.column);
      cell.area_y.push_back(d.row);
      indexer.TakeNotedDraw(d.at, d.column, d.row);
    }
  }
  for (std::size_t at = noted ? std::string_view::npos : NextDrawLine(blocks, 0);
       at != std::string_view::npos;) {
    // A last line without its line end runs to the end of the text.
    const std::size_t line_end = std::min(blocks.find("\r\n", at), blocks.size());
    const std::string_view line = blocks.substr(at, line_end - at);
    const double column = DrawAreaColumn(line), row = DrawAreaRow(line);
    cell.area_x.push_back(WholePartToInt16(column, "area column"));
    cell.area_y.push_back(WholePartToInt16(row, "area row"));
    indexer.TakeDraw(at, column, row);
    at = NextDrawLine(blocks, line_end);
  }
  LineMarks datamark;
  datamark.datamark = true;
  indexer.Take({}, blocks_bytes, datamark);

  // The Cellv EQU line is the cell's last line; TEMP$3.TMP gets it once
  // more, and an empty line.
  const std::size_t equ_start = text.rfind("\r\n", text.size() - 3) + 2;
  cell.equ_line.assign(text, equ_start, text.size() - 2 - equ_start);
  text.append(cell.equ_line);
  text.append("\r\n\r\n");
  cell.records = indexer.Finish(text.size());
  cell.held = true;
}

void TakeCellAreas(AssemblyLists& s, const SplitCell& cell) {
  const int n = static_cast<int>(cell.area_x.size());
  std::int16_t* xs = s.AreaX.Reach(n);
  std::int16_t* ys = s.AreaY.Reach(n);
  for (int k = 0; k < n; ++k) {
    xs[k + 1] = cell.area_x[static_cast<std::size_t>(k)];
    ys[k + 1] = cell.area_y[static_cast<std::size_t>(k)];
  }
  s.iArea = n;
  s.Line = cell.equ_line;
}

}  // namespace kav
