#include "assembly/assemble.h"

#include <cstring>
#include <string>

#include "assembly/cell_records.h"
#include "assembly/cell_sections.h"
#include "assembly/line_scan.h"
#include "assembly/markers.h"
#include "assembly/sort.h"
#include "lwm/templates.h"
#include "lwm/whole_number.h"

namespace kav {

namespace {

// A cell's part of TEMP$3.TMP up to this size is also kept in memory, so
// that its records need not be read back; a larger one is read back.
constexpr std::size_t kHeldCellBytes = std::size_t{4} << 20;

// What the split of one cell leaves for its output: the records as a
// reading of TEMP$3.TMP finds them, and the file's text while it is small.
struct SplitCell {
  CellRecords records;
  std::string text;
  bool held = true;
};

// Writes the lines of one cell into TEMP$3.TMP (file 4, open for writing)
// and notes them: their records, as a reader that starts at the file's
// first line classifies them, and their text while it is small.
class ThirdTemp {
 public:
  ThirdTemp(State& s, SplitCell& cell) : s_(s), cell_(cell) {
    cell_.text.clear();
    cell_.held = true;
  }
  // A line as WriteLine writes it, with its marks.
  void Keep(std::string_view line, const LineMarks& m) {
    indexer_.Take(line, at_, m);
    at_ += line.size() + 2;
    cell_.text.append(line);
    cell_.text.append("\r\n");
    if (cell_.text.size() >= kHeldCellBytes) {
      // Too large to keep: the text goes on to the file as it comes.
      cell_.held = false;
      s_.files.WriteBytes(kTempFile4, cell_.text);
      cell_.text.clear();
    }
  }
  void Finish() {
    s_.files.WriteBytes(kTempFile4, cell_.text);
    if (!cell_.held) cell_.text.clear();
    s_.files.Flush(kTempFile4);
    cell_.records = indexer_.Finish(at_);
  }

 private:
  State& s_;
  SplitCell& cell_;
  RecordIndexer indexer_;
  std::uint64_t at_ = 0;
};

// Copies the next cell's section of TEMP$2.TMP (file 3, read through scan;
// line is the first line after the cell start line) into TEMP$3.TMP: its
// lines up to and including its Cellv EQU line, that line once more and an
// empty line, noting the area of every record on the way.
void SplitOffCell(State& s, LineScan& scan, MarkerReader& marks, std::string_view line,
                  SplitCell& cell) {
  // The file stays open from one cell to the next while nothing reads it
  // back: emptying an open file is much cheaper for the file system than
  // creating it again and closing it for every cell.
  if (s.files.IsWriting(kTempFile4))
    s.files.Rewrite(kTempFile4);
  else
    s.files.Create(kTempFile4, kThirdTemp);
  s.iArea = 0;
  ThirdTemp third(s, cell);
  // A reading of TEMP$3.TMP classifies its lines from a fresh start; as long
  // as this reader stands where a fresh one does, its marks serve both.
  const bool fresh = !marks.AfterDraw();
  MarkerReader own;
  for (;;) {
    const LineMarks m = marks.Classify(line);
    if (m.draw) {
      ++s.iArea;
      s.AreaX[s.iArea] = WholePartToInt16(DrawAreaColumn(line), "area column");
      s.AreaY[s.iArea] = WholePartToInt16(DrawAreaRow(line), "area row");
    }
    third.Keep(line, fresh ? m : own.Classify(line));
    // The Cellv EQU line ends the cell, and so does the end of the file.
    if (m.cell_id || !scan.Next(line)) break;
  }
  if (fresh) own = marks;
  s.CurLine.assign(line);
  third.Keep(s.CurLine, own.Classify(s.CurLine));
  third.Keep("", own.Classify(""));
  third.Finish();
}

// The start of a record's draw line as the record head writes it, and the
// place in it of its first capital D, a letter rare in the other lines.
constexpr std::string_view kDrawStart = "        LWMDataAreaDrawPolygons";
constexpr std::size_t kDrawD = 11;

// The next draw line of a record in blocks from offset from on: a line that
// starts as the record head writes it, right behind an empty line; npos
// when there is none.
std::size_t NextDrawLine(std::string_view blocks, std::size_t from) {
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

// SplitOffCell for a cell whose lines are known to hold no marker word but
// the draw lines of their records and the closing lines written with them
// (SectionLayout::regular): its lines are read back by size, and its
// records found at its draw lines, which the head of each record writes
// right behind an empty line; no other line of such a file starts that
// way there. first is the first line of the cell, already read.
void SplitKnownCell(State& s, LineScan& scan, std::string_view first,
                    const SectionLayout::Section& section, std::uint64_t end, SplitCell& cell) {
  std::string& text = cell.text;
  text.assign(first);
  text.append("\r\n");
  scan.Read(end - section.at - text.size(), text);

  s.iArea = 0;
  RecordIndexer indexer;
  const std::string_view blocks(text.data(), static_cast<std::size_t>(section.blocks));
  for (std::size_t at = NextDrawLine(blocks, 0); at != std::string_view::npos;) {
    const std::size_t line_end = blocks.find("\r\n", at);
    const std::string_view line = blocks.substr(at, line_end - at);
    const double column = DrawAreaColumn(line), row = DrawAreaRow(line);
    ++s.iArea;
    s.AreaX[s.iArea] = WholePartToInt16(column, "area column");
    s.AreaY[s.iArea] = WholePartToInt16(row, "area row");
    indexer.TakeDraw(at, column, row);
    at = NextDrawLine(blocks, line_end);
  }
  LineMarks datamark;
  datamark.datamark = true;
  indexer.Take({}, section.blocks, datamark);

  // The Cellv EQU line is the cell's last line; TEMP$3.TMP gets it once
  // more, and an empty line.
  const std::size_t equ_start = text.rfind("\r\n", text.size() - 3) + 2;
  s.CurLine.assign(text, equ_start, text.size() - 2 - equ_start);
  text.append(s.CurLine);
  text.append("\r\n\r\n");
  cell.records = indexer.Finish(text.size());
  cell.held = true;

  if (s.files.IsWriting(kTempFile4))
    s.files.Rewrite(kTempFile4);
  else
    s.files.Create(kTempFile4, kThirdTemp);
  s.files.WriteBytes(kTempFile4, text);
  s.files.Flush(kTempFile4);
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

// Sortout2 for a cell split by SplitOffCell, which has already found its
// records; the text of TEMP$3.TMP is read back only when it was not kept.
void WriteSplitCell(State& s, const SplitCell& cell) {
  const CellRecords& rec = cell.records;
  std::string_view closing[3];
  if (!cell.held || (rec.datamark_at && !ThreeLines(cell.text, *rec.datamark_at, closing))) {
    SortArea(s);
    s.files.OpenRead(kTempFile4, kThirdTemp);
    WriteRecordsByArea(s, rec, nullptr);
    if (rec.datamark_at) {
      s.files.Seek(kTempFile4, *rec.datamark_at);
      for (int k = 0; k < 3; ++k) {
        s.files.ReadLine(kTempFile4, s.CurLine);
        s.files.WriteLine(kOutputFile, s.CurLine);
      }
      s.files.WriteLine(kOutputFile, "");
      s.files.WriteLine(kOutputFile, "");
    } else {
      s.CurLine.clear();
      s.files.WriteLine(kOutputFile, s.CurLine);
    }
    s.files.Close(kTempFile4);
    return;
  }
  SortArea(s);
  WriteRecordsByArea(s, rec, &cell.text);
  if (rec.datamark_at) {
    for (const std::string_view line : closing) s.files.WriteLine(kOutputFile, line);
    s.CurLine.assign(closing[2]);
    s.files.WriteLine(kOutputFile, "");
    s.files.WriteLine(kOutputFile, "");
  } else {
    // No datamark line at all: the last line of the file, the empty one.
    s.CurLine.clear();
    s.files.WriteLine(kOutputFile, s.CurLine);
  }
}

}  // namespace

void AssembleOutput(State& s) {
  SortCells(s);
  SetHeaderValues(s);
  WriteFileHeader(s);
  WriteLWMHeader(s);
  SectionLayout layout;
  WriteCellSections(s, &layout);

  // Each cell of TEMP$2.TMP in turn goes through TEMP$3.TMP into the output.
  s.files.OpenRead(kTempFile, kSecondTemp);
  MarkerReader marks;
  SplitCell cell;
  LineScan scan(s.files, kTempFile);
  std::string_view line;
  std::size_t next = 0;  // the cell whose lines come next, while the layout holds
  bool known = layout.regular;
  while (scan.Next(line)) {
    // A cell start line opens a cell, unless it is the file's last line.
    if (!marks.Classify(line).cell_start) continue;
    if (!scan.Next(line)) break;
    known = known && next < layout.sections.size() && scan.LineStart() == layout.sections[next].at;
    const std::uint64_t end = known ? layout.EndOf(next) : 0;
    if (known && end - layout.sections[next].at <= kHeldCellBytes) {
      SplitKnownCell(s, scan, line, layout.sections[next], end, cell);
      // The reader has seen the Cellv EQU line last.
      marks = MarkerReader();
    } else {
      SplitOffCell(s, scan, marks, line, cell);
    }
    ++next;
    WriteSplitCell(s, cell);
  }
  scan.Sync();
  s.files.Close(kTempFile4);
}

void WriteTrailer(State& s) {
  s.files.WriteLine(kOutputFile, "");
  s.files.WriteLine(kOutputFile, s.TplLWMEnd);
  s.files.WriteLine(kOutputFile, s.TplRule);
  s.files.WriteLine(kOutputFile, "");
}

}  // namespace kav
