/*
 * Builds the output file by brute force from the cell blocks and polygon records left in TEMP.TMP.
 * ReferenceAssembleOutput sorts the cells, gathers the blocks of each cell into a section of
 * TEMP$2.TMP, then cuts out one section at a time into TEMP$3.TMP while listing its areas, and
 * ReferenceSortout2 writes the section's records to the output in area order. Everything passes
 * through State: the lists count from 1, and WorkX and WorkY are scratch space shared by both
 * sorts. The cell sort has to come first, because the file header is built from the bounds it
 * finds.
 */
#include "assembly/reference_assembly.h"

#include <string>

#include "assembly/assemble.h"
#include "platform/text.h"
#include "lwm/cells.h"
#include "lwm/number_text.h"
#include "lwm/templates.h"
#include "platform/work_files.h"

namespace kav::test {

namespace {

// A line as the procedures hold it: its text, and whether it is the kind
// line of a record (the line right after a draw line), which holds no marker.
struct Line {
  std::string text;
  bool kind = false;
};

bool Has(const Line& l, const char* word) { return !l.kind && HasKeyword(l.text, word); }

// Reads file n from its start, knowing which lines are kind lines.
class Reader {
 public:
  Reader(State& s, int n) : s_(s), n_(n) {}
  bool AtEnd() { return s_.io.files.AtEnd(n_); }
  Line Read() {
    // The flag is taken before it is updated, so it tells about the line before this one. Since
    // Has rejects kind lines, a kind line that spells the draw keyword does not turn the line
    // after it into a kind line too.
    Line l{s_.io.files.ReadLine(n_), after_draw_};
    after_draw_ = Has(l, "lwmdataareadrawpolygons");
    return l;
  }

 private:
  State& s_;
  int n_;
  bool after_draw_ = false;
};

// The n-th comma's position, 0 when there is none.
std::size_t Comma(const std::string& t, int n) {
  // Pos counts from 1 and gives 0 for no match, so p + 1 starts at the first character and later
  // just behind the last comma found. In "a,b,c" the second comma is at 4, and asking for a third
  // gives 0.
  std::size_t p = 0;
  for (int k = 0; k < n; ++k) {
    p = Pos(t, ",", p + 1);
    if (p == 0) return 0;
  }
  return p;
}

// Reads the number behind the given comma from at most len characters. In "1, 3, 1,  3,  28" the
// third comma leads to 3, and the four characters behind the fourth give 28. A missing comma gives
// 0, which cannot be told from a real 0.
double Field(const std::string& t, int comma, std::size_t len = std::string::npos) {
  std::size_t p = Comma(t, comma);
  if (p == 0) return 0;
  return ReadNumber(Mid(t, p + 1, len));
}

// Steps 2 and 3 of both sorts, on entries 1..n of (xs, ys) with row range
// lo..hi.
void RowsThenColumns(State& s, GrowList<std::int16_t>& xs, GrowList<std::int16_t>& ys, int n,
                     float lo, float hi) {
  // The entries are read from WorkX and WorkY, which the caller must have filled as copies,
  // because xs and ys are overwritten here. An entry with its row outside lo..hi would be left
  // out. For an empty list lo is above hi, so nothing runs.
  int k = 0;
  for (float r = lo; r <= hi; r += 1)
    for (int j = 1; j <= n; ++j)
      if (s.assembly.lists.WorkY[j] == r) {
        ++k;
        xs[k] = s.assembly.lists.WorkX[j];
        ys[k] = s.assembly.lists.WorkY[j];
      }
  for (int j = 1; j <= n; ++j) s.assembly.lists.WorkX[j] = xs[j];
  for (float r = lo; r <= hi; r += 1) {
    // WorkY now serves as scratch for the columns of row r: they are collected at its front,
    // sorted there and put back. ys stays as it is, since the rows are already in order.
    int c = 0;
    for (int j = 1; j <= n; ++j)
      if (ys[j] == r) s.assembly.lists.WorkY[++c] = xs[j];
    for (int a = 1; a <= c; ++a) {
      // Starting at 1000 requires columns of at most 1000; a larger one is never picked as the
      // smallest.
      int smallest = 1000, at = a;
      for (int b = a; b <= c; ++b)
        if (s.assembly.lists.WorkY[b] <= smallest) {
          smallest = s.assembly.lists.WorkY[b];
          at = b;
        }
      std::swap(s.assembly.lists.WorkY[a], s.assembly.lists.WorkY[at]);
    }
    // Counting restarts so that the sorted columns go back into the slots they came from: 24 and
    // 23 in row 208 become 23 and 24.
    c = 0;
    for (int j = 1; j <= n; ++j)
      if (ys[j] == r) xs[j] = s.assembly.lists.WorkY[++c];
  }
}

}  // namespace

void ReferenceSortCells(State& s) {
  // The bounds start the wrong way round so that the cells themselves move them, and the two row
  // bounds then give the range for the sort. Without cells they stay as set here.
  s.assembly.header.MinCellX = 800;
  s.assembly.header.MinCellY = 520;
  s.assembly.header.MaxCellX = 0;
  s.assembly.header.MaxCellY = 0;
  for (int j = 1; j <= s.io.book.CellCount; ++j) {
    s.assembly.lists.WorkX[j] = s.io.book.CellX[j];
    s.assembly.lists.WorkY[j] = s.io.book.CellY[j];
    if (s.io.book.CellX[j] < s.assembly.header.MinCellX)
      s.assembly.header.MinCellX = s.io.book.CellX[j];
    if (s.io.book.CellX[j] > s.assembly.header.MaxCellX)
      s.assembly.header.MaxCellX = s.io.book.CellX[j];
    if (s.io.book.CellY[j] < s.assembly.header.MinCellY)
      s.assembly.header.MinCellY = s.io.book.CellY[j];
    if (s.io.book.CellY[j] > s.assembly.header.MaxCellY)
      s.assembly.header.MaxCellY = s.io.book.CellY[j];
  }
  RowsThenColumns(s, s.io.book.CellX, s.io.book.CellY, s.io.book.CellCount,
                  s.assembly.header.MinCellY, s.assembly.header.MaxCellY);
}

void ReferenceSortArea(State& s) {
  float min_y = 32, max_y = 0;
  for (int j = 1; j <= s.assembly.lists.iArea; ++j) {
    s.assembly.lists.WorkX[j] = s.assembly.lists.AreaX[j];
    s.assembly.lists.WorkY[j] = s.assembly.lists.AreaY[j];
    if (s.assembly.lists.AreaY[j] < min_y) min_y = s.assembly.lists.AreaY[j];
    if (s.assembly.lists.AreaY[j] > max_y) max_y = s.assembly.lists.AreaY[j];
  }
  RowsThenColumns(s, s.assembly.lists.AreaX, s.assembly.lists.AreaY, s.assembly.lists.iArea, min_y,
                  max_y);
  // After the sort equal areas are neighbours, so comparing with the last kept entry k finds each
  // repeat: (2,7), (5,7), (5,7) shrinks to two entries. A repeat left in the list would make
  // ReferenceSortout2 write the same records again, as each pass copies all records of its area.
  int k = 0;
  for (int j = 1; j <= s.assembly.lists.iArea; ++j) {
    if (k > 0 && s.assembly.lists.AreaX[j] == s.assembly.lists.AreaX[k] &&
        s.assembly.lists.AreaY[j] == s.assembly.lists.AreaY[k])
      continue;
    ++k;
    s.assembly.lists.AreaX[k] = s.assembly.lists.AreaX[j];
    s.assembly.lists.AreaY[k] = s.assembly.lists.AreaY[j];
  }
  s.assembly.lists.iArea = k;
}

void ReferenceSortout2(State& s) {
  ReferenceSortArea(s);
  for (int j = 1; j <= s.assembly.lists.iArea; ++j) {
    s.io.files.OpenRead(kSplitCellFile, "TEMP$3.TMP");
    Reader in(s, kSplitCellFile);
    Line cur;
    for (;;) {
      if (in.AtEnd() || Has(cur, "datamark")) break;
      // The copying loop below may have stopped on the next draw line. That line is still in cur
      // and must be examined before anything more is read, or its record would be lost.
      if (!Has(cur, "lwmdataareadrawpolygons")) cur = in.Read();
      if (!Has(cur, "lwmdataareadrawpolygons")) continue;
      if (Field(cur.text, 3) == s.assembly.lists.AreaX[j] &&
          Field(cur.text, 4, 4) == s.assembly.lists.AreaY[j]) {
        s.io.files.WriteLine(kOutputFile, cur.text);
        // Clearing cur keeps the loop below from stopping at once on the draw line just written.
        cur = Line{};
        for (;;) {
          if (Has(cur, "datamark") || Has(cur, "lwmdataareadrawpolygons") || in.AtEnd()) break;
          cur = in.Read();
          if (!Has(cur, "datamark") && !Has(cur, "lwmdataareadrawpolygons"))
            s.io.files.WriteLine(kOutputFile, cur.text);
        }
      } else {
        cur = Line{};
      }
    }
    s.io.files.Close(kSplitCellFile);
  }
  // The passes above leave out the closing lines of the section, so one more pass finds the
  // datamark and copies it with the two lines behind it.
  s.io.files.OpenRead(kSplitCellFile, "TEMP$3.TMP");
  Reader in(s, kSplitCellFile);
  Line cur;
  do cur = in.Read();
  while (!Has(cur, "datamark") && !in.AtEnd());
  s.io.files.WriteLine(kOutputFile, cur.text);
  if (Has(cur, "datamark")) {
    s.io.files.WriteLine(kOutputFile, in.Read().text);
    s.io.files.WriteLine(kOutputFile, in.Read().text);
    s.io.files.WriteLine(kOutputFile, "");
    s.io.files.WriteLine(kOutputFile, "");
  }
  s.io.files.Close(kSplitCellFile);
}

void ReferenceAssembleOutput(State& s) {
  ReferenceSortCells(s);
  SetHeaderValues(s.assembly.header);
  WriteFileHeader(s.io.files, s.io.tpl, s.assembly.header);
  WriteLWMHeader(s.io.files, s.io.tpl);

  s.io.files.Create(kSectionsWriteFile, "TEMP$2.TMP");
  // This line opens the first section. Each later one is opened by the line written at the end of
  // the section before it.
  s.io.files.WriteLine(kSectionsWriteFile, "VTPStartCellID 0, ");
  for (int j = 1; j <= s.io.book.CellCount; ++j) {
    s.io.files.OpenRead(kRecordsFile, "TEMP.TMP");
    Reader in(s, kRecordsFile);
    // The scan goes on after a match because a cell entered several times has several blocks,
    // which are joined here. Their own datamarks are dropped, and one made for j closes the
    // section, even when the cell has no records.
    while (!in.AtEnd()) {
      Line cur = in.Read();
      if (!Has(cur, "vtpstartcellid")) continue;
      if (Field(cur.text, 1) != s.io.book.CellX[j] || Field(cur.text, 2) != s.io.book.CellY[j])
        continue;
      cur = Line{};
      while (!Has(cur, "datamark") && !in.AtEnd()) {
        cur = in.Read();
        if (!Has(cur, "datamark")) s.io.files.WriteLine(kSectionsWriteFile, cur.text);
      }
    }
    s.io.files.Close(kRecordsFile);
    s.io.files.WriteLine(kSectionsWriteFile, DatamarkLine(j));
    s.io.files.WriteLine(kSectionsWriteFile, s.io.tpl.TplRule);
    s.io.files.WriteLine(kSectionsWriteFile, CellEquLine(s.io.book.CellX[j], s.io.book.CellY[j]));
    s.io.files.WriteLine(kSectionsWriteFile, "");
    s.io.files.WriteLine(kSectionsWriteFile, "vtpstartcellid");
  }
  s.io.files.Close(kSectionsWriteFile);

  s.io.files.OpenRead(kSectionsReadFile, "TEMP$2.TMP");
  Reader in(s, kSectionsReadFile);
  while (!in.AtEnd()) {
    Line cur = in.Read();
    // The second test drops the opening line left over after the last cell, which has no section
    // behind it.
    if (!Has(cur, "vtpstartcellid") || in.AtEnd()) continue;
    s.io.files.Create(kSplitCellFile, "TEMP$3.TMP");
    // The list belongs to one cell. Repeated areas are added as they come and collapsed later by
    // ReferenceSortArea.
    s.assembly.lists.iArea = 0;
    do {
      cur = in.Read();
      if (Has(cur, "lwmdataareadrawpolygons")) {
        ++s.assembly.lists.iArea;
        s.assembly.lists.AreaX[s.assembly.lists.iArea] =
            static_cast<std::int16_t>(Field(cur.text, 3));
        s.assembly.lists.AreaY[s.assembly.lists.iArea] =
            static_cast<std::int16_t>(Field(cur.text, 4, 4));
      }
      s.io.files.WriteLine(kSplitCellFile, cur.text);
    } while (!Has(cur, "lwmcellid") && !in.AtEnd());
    s.io.files.WriteLine(kSplitCellFile, cur.text);
    s.io.files.WriteLine(kSplitCellFile, "");
    // ReferenceSortout2 opens the same file number for reading, so the section must be complete
    // and closed first.
    s.io.files.Close(kSplitCellFile);
    ReferenceSortout2(s);
  }
}

void ReferenceFinish(State& s) {
  EndCell(s.out, s.io.book, s.io.tpl);
  s.io.files.Close(kSectionsReadFile);
  ReferenceAssembleOutput(s);
  WriteIndex(s.io.files, s.io.tpl, s.io.book);
  WriteTrailer(s.io.files, s.io.tpl);
  s.io.files.CloseAll();
}

}  // namespace kav::test
