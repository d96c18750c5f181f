#include "assembly/assemble.h"

#include <cstring>
#include <string>

#include "assembly/background_write.h"
#include "assembly/cell_pipeline.h"
#include "assembly/cell_records.h"
#include "assembly/cell_sections.h"
#include "assembly/line_scan.h"
#include "lwm/markers.h"
#include "assembly/sort.h"
#include "assembly/split_cell.h"
#include "platform/run_error.h"
#include "lwm/templates.h"
#include "lwm/whole_number.h"
#include "platform/work_files.h"

namespace kav {

namespace {

// Writes the lines of one cell into TEMP$3.TMP (kSplitCellFile, open for writing)
// and notes them: their records, as a reader that starts at the file's
// first line classifies them, and their text while it is small.
class ThirdTemp {
 public:
  ThirdTemp(FileTable& files, SplitCell& cell) : files_(files), cell_(cell) {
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
      files_.WriteBytes(kSplitCellFile, cell_.text);
      cell_.text.clear();
    }
  }
  void Finish() {
    files_.WriteBytes(kSplitCellFile, cell_.text);
    if (!cell_.held) cell_.text.clear();
    files_.Flush(kSplitCellFile);
    cell_.records = indexer_.Finish(at_);
  }

 private:
  FileTable& files_;
  SplitCell& cell_;
  RecordIndexer indexer_;
  std::uint64_t at_ = 0;
};

// Copies the next cell's section of TEMP$2.TMP (kSectionsReadFile, read through scan;
// line is the first line after the cell start line) into TEMP$3.TMP: its
// lines up to and including its Cellv EQU line, that line once more and an
// empty line, noting the area of every record on the way.
void SplitOffCell(FileTable& files, AssemblyLists& s, LineScan& scan, MarkerReader& marks,
                  std::string_view line, SplitCell& cell) {
  // The file stays open from one cell to the next while nothing reads it
  // back: emptying an open file is much cheaper for the file system than
  // creating it again and closing it for every cell.
  if (files.IsWriting(kSplitCellFile))
    files.Rewrite(kSplitCellFile);
  else
    files.CreateWorkFile(kSplitCellFile, kThirdTemp);
  s.iArea = 0;
  ThirdTemp third(files, cell);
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
  s.Line.assign(line);
  third.Keep(s.Line, own.Classify(s.Line));
  third.Keep("", own.Classify(""));
  third.Finish();
}

// SplitOffCell for a cell whose lines are known to hold no marker word but
// the draw lines of their records and the closing lines written with them
// (SectionLayout::regular): its lines are read back by size, and its
// records found at its draw lines, which the head of each record writes
// right behind an empty line; no other line of such a file starts that
// way there. first is the first line of the cell, already read. The cell's
// text stays in cell.text until the next cell, for TEMP$3.TMP.
void SplitKnownCell(AssemblyLists& s, LineScan& scan, std::string_view first,
                    const SectionLayout::Section& section, std::uint64_t end, SplitCell& cell) {
  cell.text.assign(first);
  cell.text.append("\r\n");
  // The file is read back by the sizes it was written with; a file that
  // another program changed since shows here.
  const std::uint64_t size = end - section.at;
  if (cell.text.size() > size || !scan.Read(size - cell.text.size(), cell.text) ||
      cell.text.size() < section.blocks)
    throw RunError(std::string(kSecondTemp) + ":" + std::to_string(scan.Line()) +
                   ": not the lines this run wrote there; changed by another program?");
  IndexHeldCell(cell, section.blocks);
  TakeCellAreas(s, cell);
}

}  // namespace

void AssembleOutput(RecordFiles& s, AssemblyWork& a) {
  SortCells(s.book, a);
  SetHeaderValues(a.header);
  WriteFileHeader(s.files, s.tpl, a.header);
  WriteLWMHeader(s.files, s.tpl);
  if (AssembleHeldCells(s, a.lists)) return;
  SectionLayout layout;
  WriteCellSections(s, &layout);

  // Each cell of TEMP$2.TMP in turn goes through TEMP$3.TMP into the output.
  s.files.OpenRead(kSectionsReadFile, kSecondTemp);
  MarkerReader marks;
  SplitCell cell;
  BackgroundWrite third(s.threads, kThirdTemp);
  LineScan scan(s.files, kSectionsReadFile);
  std::string_view line;
  std::size_t next = 0;  // the cell whose lines come next, while the layout holds
  bool known = layout.regular;
  while (scan.Next(line)) {
    // A cell start line opens a cell, unless it is the file's last line.
    if (!marks.Classify(line).cell_start) continue;
    if (!scan.Next(line)) break;
    known = known && next < layout.sections.size() && scan.LineStart() == layout.sections[next].at;
    const std::uint64_t end = known ? layout.EndOf(next) : 0;
    // The last cell's text and file are done with.
    third.Wait();
    if (known && end - layout.sections[next].at <= kHeldCellBytes) {
      SplitKnownCell(a.lists, scan, line, layout.sections[next], end, cell);
      // Into TEMP$3.TMP beside the writing of the output, for the last cell
      // only: TEMP$3.TMP keeps that one's section, and a held cell's is
      // never read back.
      if (next + 1 == layout.sections.size()) third.Write(s.files.Lend(kSplitCellFile), cell.text);
      // The reader has seen the Cellv EQU line last.
      marks = MarkerReader();
    } else {
      SplitOffCell(s.files, a.lists, scan, marks, line, cell);
    }
    ++next;
    WriteSplitCell(s.files, a.lists, cell);
  }
  scan.Sync();
  third.Wait();
  s.files.Close(kSplitCellFile);
}

void WriteTrailer(FileTable& files, const Templates& tpl) {
  files.WriteLine(kOutputFile, "");
  files.WriteLine(kOutputFile, tpl.TplLWMEnd);
  files.WriteLine(kOutputFile, tpl.TplRule);
  files.WriteLine(kOutputFile, "");
}

}  // namespace kav
