#include "assembly/assemble.h"

#include "assembly/cell_sections.h"
#include "assembly/markers.h"
#include "assembly/sort.h"
#include "lwm/templates.h"
#include "lwm/whole_number.h"

namespace kav {

namespace {

// Copies the next cell's section of TEMP$2.TMP (file 3) into TEMP$3.TMP:
// its lines up to and including its Cellv EQU line, that line once more and
// an empty line, noting the area of every record on the way.
void SplitOffCell(State& s, MarkerReader& marks) {
  s.files.Create(kTempFile4, kThirdTemp);
  s.iArea = 0;
  LineMarks m;
  do {
    s.files.ReadLine(kTempFile, s.CurLine);
    m = marks.Classify(s.CurLine);
    if (m.draw) {
      ++s.iArea;
      s.AreaX[s.iArea] = WholePartToInt16(DrawAreaColumn(s.CurLine), "area column");
      s.AreaY[s.iArea] = WholePartToInt16(DrawAreaRow(s.CurLine), "area row");
    }
    s.files.WriteLine(kTempFile4, s.CurLine);
  } while (!m.cell_id && !s.files.AtEnd(kTempFile));
  s.files.WriteLine(kTempFile4, s.CurLine);
  s.files.WriteLine(kTempFile4, "");
  s.files.Close(kTempFile4);
}

}  // namespace

void AssembleOutput(State& s) {
  SortCells(s);
  SetHeaderValues(s);
  WriteFileHeader(s);
  WriteLWMHeader(s);
  WriteCellSections(s);

  // Each cell of TEMP$2.TMP in turn goes through TEMP$3.TMP into the output.
  s.files.OpenRead(kTempFile, kSecondTemp);
  MarkerReader marks;
  while (!s.files.AtEnd(kTempFile)) {
    s.files.ReadLine(kTempFile, s.CurLine);
    if (marks.Classify(s.CurLine).cell_start && !s.files.AtEnd(kTempFile)) {
      SplitOffCell(s, marks);
      Sortout2(s);
    }
  }
}

void WriteTrailer(State& s) {
  s.files.WriteLine(kOutputFile, "");
  s.files.WriteLine(kOutputFile, s.TplLWMEnd);
  s.files.WriteLine(kOutputFile, s.TplRule);
  s.files.WriteLine(kOutputFile, "");
}

}  // namespace kav
