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
  std::size_t p = 0;
  for (int k = 0; k < n; ++k) {
    p = Pos(t, ",", p + 1);
    if (p == 0) return 0;
  }
  return p;
}

double Field(const std::string& t, int comma, std::size_t len = std::string::npos) {
  std::size_t p = Comma(t, comma);
  if (p == 0) return 0;
  return ReadNumber(Mid(t, p + 1, len));
}

// Steps 2 and 3 of both sorts, on entries 1..n of (xs, ys) with row range
// lo..hi.
void RowsThenColumns(State& s, GrowList<std::int16_t>& xs, GrowList<std::int16_t>& ys, int n,
                     float lo, float hi) {
  int k = 0;
  for (float r = lo; r <= hi; r += 1)
    for (int j = 1; j <= n; ++j)
      if (s.assembly.WorkY[j] == r) {
        ++k;
        xs[k] = s.assembly.WorkX[j];
        ys[k] = s.assembly.WorkY[j];
      }
  for (int j = 1; j <= n; ++j) s.assembly.WorkX[j] = xs[j];
  for (float r = lo; r <= hi; r += 1) {
    int c = 0;
    for (int j = 1; j <= n; ++j)
      if (ys[j] == r) s.assembly.WorkY[++c] = xs[j];
    for (int a = 1; a <= c; ++a) {
      int smallest = 1000, at = a;
      for (int b = a; b <= c; ++b)
        if (s.assembly.WorkY[b] <= smallest) {
          smallest = s.assembly.WorkY[b];
          at = b;
        }
      std::swap(s.assembly.WorkY[a], s.assembly.WorkY[at]);
    }
    c = 0;
    for (int j = 1; j <= n; ++j)
      if (ys[j] == r) xs[j] = s.assembly.WorkY[++c];
  }
}

}  // namespace

void ReferenceSortCells(State& s) {
  s.assembly.MinCellX = 800;
  s.assembly.MinCellY = 520;
  s.assembly.MaxCellX = 0;
  s.assembly.MaxCellY = 0;
  for (int j = 1; j <= s.io.book.CellCount; ++j) {
    s.assembly.WorkX[j] = s.io.book.CellX[j];
    s.assembly.WorkY[j] = s.io.book.CellY[j];
    if (s.io.book.CellX[j] < s.assembly.MinCellX) s.assembly.MinCellX = s.io.book.CellX[j];
    if (s.io.book.CellX[j] > s.assembly.MaxCellX) s.assembly.MaxCellX = s.io.book.CellX[j];
    if (s.io.book.CellY[j] < s.assembly.MinCellY) s.assembly.MinCellY = s.io.book.CellY[j];
    if (s.io.book.CellY[j] > s.assembly.MaxCellY) s.assembly.MaxCellY = s.io.book.CellY[j];
  }
  RowsThenColumns(s, s.io.book.CellX, s.io.book.CellY, s.io.book.CellCount, s.assembly.MinCellY,
                  s.assembly.MaxCellY);
}

void ReferenceSortArea(State& s) {
  float min_y = 32, max_y = 0;
  for (int j = 1; j <= s.assembly.iArea; ++j) {
    s.assembly.WorkX[j] = s.assembly.AreaX[j];
    s.assembly.WorkY[j] = s.assembly.AreaY[j];
    if (s.assembly.AreaY[j] < min_y) min_y = s.assembly.AreaY[j];
    if (s.assembly.AreaY[j] > max_y) max_y = s.assembly.AreaY[j];
  }
  RowsThenColumns(s, s.assembly.AreaX, s.assembly.AreaY, s.assembly.iArea, min_y, max_y);
  int k = 0;
  for (int j = 1; j <= s.assembly.iArea; ++j) {
    if (k > 0 && s.assembly.AreaX[j] == s.assembly.AreaX[k] &&
        s.assembly.AreaY[j] == s.assembly.AreaY[k])
      continue;
    ++k;
    s.assembly.AreaX[k] = s.assembly.AreaX[j];
    s.assembly.AreaY[k] = s.assembly.AreaY[j];
  }
  s.assembly.iArea = k;
}

void ReferenceSortout2(State& s) {
  ReferenceSortArea(s);
  for (int j = 1; j <= s.assembly.iArea; ++j) {
    s.io.files.OpenRead(kSplitCellFile, "TEMP$3.TMP");
    Reader in(s, kSplitCellFile);
    Line cur;
    for (;;) {
      if (in.AtEnd() || Has(cur, "datamark")) break;
      if (!Has(cur, "lwmdataareadrawpolygons")) cur = in.Read();
      if (!Has(cur, "lwmdataareadrawpolygons")) continue;
      if (Field(cur.text, 3) == s.assembly.AreaX[j] &&
          Field(cur.text, 4, 4) == s.assembly.AreaY[j]) {
        s.io.files.WriteLine(kOutputFile, cur.text);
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
  SetHeaderValues(s.assembly);
  WriteFileHeader(s.io, s.assembly);
  WriteLWMHeader(s.io);

  s.io.files.Create(kSectionsWriteFile, "TEMP$2.TMP");
  s.io.files.WriteLine(kSectionsWriteFile, "VTPStartCellID 0, ");
  for (int j = 1; j <= s.io.book.CellCount; ++j) {
    s.io.files.OpenRead(kRecordsFile, "TEMP.TMP");
    Reader in(s, kRecordsFile);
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
    if (!Has(cur, "vtpstartcellid") || in.AtEnd()) continue;
    s.io.files.Create(kSplitCellFile, "TEMP$3.TMP");
    s.assembly.iArea = 0;
    do {
      cur = in.Read();
      if (Has(cur, "lwmdataareadrawpolygons")) {
        ++s.assembly.iArea;
        s.assembly.AreaX[s.assembly.iArea] = static_cast<std::int16_t>(Field(cur.text, 3));
        s.assembly.AreaY[s.assembly.iArea] = static_cast<std::int16_t>(Field(cur.text, 4, 4));
      }
      s.io.files.WriteLine(kSplitCellFile, cur.text);
    } while (!Has(cur, "lwmcellid") && !in.AtEnd());
    s.io.files.WriteLine(kSplitCellFile, cur.text);
    s.io.files.WriteLine(kSplitCellFile, "");
    s.io.files.Close(kSplitCellFile);
    ReferenceSortout2(s);
  }
}

void ReferenceFinish(State& s) {
  EndCell(s.out, s.io.book, s.io.tpl);
  s.io.files.Close(kSectionsReadFile);
  ReferenceAssembleOutput(s);
  WriteIndex(s.io);
  WriteTrailer(s.io);
  s.io.files.CloseAll();
}

}  // namespace kav::test
