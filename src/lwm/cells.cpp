#include "lwm/cells.h"

#include <cstring>
#include <string_view>

#include "lwm/temp_index.h"

#include "lwm/number_text.h"
#include "lwm/whole_number.h"
#include "platform/work_files.h"

namespace kav {

namespace {

void Out(FileTable& files, const std::string& line) { files.WriteLine(kOutputFile, line); }

// Appends the number text of v without its leading blank, as
// TrimmedNumberText gives it, without a string of its own.
void AppendTrimmed(std::string& out, float v) {
  char text[kNumberTextMax];
  const char* const end = PutNumberText(text, v);
  const char* const start = text[0] == ' ' ? text + 1 : text;
  out.append(start, static_cast<std::size_t>(end - start));
}

void AppendLabel(std::string& out, float x, float y) {
  out.append("Cellv_");
  AppendTrimmed(out, x);
  out.push_back('_');
  AppendTrimmed(out, y);
}

std::string Label(float x, float y) {
  std::string label;
  AppendLabel(label, x, y);
  return label;
}

void IndexCells(CellBook& book, int from, int last) {
  for (int j = from; j <= last; ++j) book.CellPos[PairKey(book.CellX[j], book.CellY[j])] = j;
  book.CellPosCount = last;
}

// Position of cell (x, y) among entries 1..last of the cell list, 0 when it
// is not there, found through the index instead of a walk over the list.
// The list changes only by StartCell, which keeps the index up to date, and
// by sorting, which moves entries without changing the set of cells; an
// entry found at a position that no longer holds it shows such a move, and
// the index is then built again.
int FindCell(CellBook& book, std::int16_t x, std::int16_t y, int last) {
  if (book.CellPosCount > last) {
    book.CellPos.clear();
    IndexCells(book, 1, last);
  } else {
    IndexCells(book, book.CellPosCount + 1, last);
  }
  const std::int32_t key = PairKey(x, y);
  auto it = book.CellPos.find(key);
  if (it == book.CellPos.end()) return 0;
  if (book.CellX[it->second] == x && book.CellY[it->second] == y) return it->second;
  book.CellPos.clear();
  IndexCells(book, 1, last);
  it = book.CellPos.find(key);
  return it == book.CellPos.end() ? 0 : it->second;
}

}  // namespace

// The lines that close and open cell blocks are written at every switch of
// cell, tens of thousands of times in a large scenery: the closing lines are
// put together in the strings that keep them, which keep their room, and the
// opening line on the stack.
void SetDatamarkLine(std::string& line, int n) {
  line.assign("    datamark_v");
  AppendTrimmed(line, static_cast<float>(n));
  line.append("  label word");
}

void SetCellEquLine(std::string& line, float x, float y) {
  line.clear();
  AppendLabel(line, x, y);
  line.append("    EQU  LWMCellID 0, 0, 3, ");
  AppendNumberText(line, x);
  line.append(", ");
  AppendNumberText(line, y);
}

std::string DatamarkLine(int n) {
  std::string line;
  SetDatamarkLine(line, n);
  return line;
}

std::string CellEquLine(float x, float y) {
  std::string line;
  line.reserve(64);
  SetCellEquLine(line, x, y);
  return line;
}

void StartCellAt(RecordOutput& out, CellBook& book, float cell_x, float cell_y) {
  ++book.CellCount;
  WriteTempLine(out, "", TempLine::kPlain);
  constexpr std::string_view kStart = "VTPStartCellID 0, ";
  char start[kStart.size() + 2 * kNumberTextMax + 2];
  std::memcpy(start, kStart.data(), kStart.size());
  const char* const q = PutNumberPair(start + kStart.size(), cell_x, cell_y);
  WriteTempLine(out, std::string_view(start, static_cast<std::size_t>(q - start)),
                TempLine::kCellStart);
  const std::int16_t x = RoundToInt16(cell_x, "cell column");
  const std::int16_t y = RoundToInt16(cell_y, "cell row");
  if (FindCell(book, x, y, book.CellCount - 1) != 0) {
    --book.CellCount;
    return;
  }
  book.CellX[book.CellCount] = x;
  book.CellY[book.CellCount] = y;
  IndexCells(book, book.CellCount, book.CellCount);
}

void EndCell(RecordOutput& out, CellBook& book, const Templates& t) {
  SetDatamarkLine(book.TplDatamark, book.CellCount);
  WriteTempLine(out, book.TplDatamark, TempLine::kDatamark);
  WriteTempLine(out, t.TplRule, TempLine::kNone);
  SetCellEquLine(book.TplCellEqu, book.XCelOld, book.YCelOld);
  WriteTempLine(out, book.TplCellEqu, TempLine::kCellId);
}

void WriteIndex(FileTable& files, Templates& tpl, CellBook& book) {
  Out(files, "");
  Out(files, tpl.TplRule);
  Out(files, tpl.TplIndexStart);
  tpl.TplIndexHeader =
      "  LWMIndexHeader " + NumberText(static_cast<float>(book.CellCount)) + ", LWMIndexData";
  Out(files, tpl.TplIndexHeader);
  Out(files, tpl.TplIndexData);
  for (int j = 1; j <= book.CellCount; ++j) {
    tpl.CellLabel = Label(book.CellX[j], book.CellY[j]);
    tpl.TplIndexEntry = "    LWMIndexEntry " + tpl.CellLabel + ", LWMStart, datamark_v" +
                        TrimmedNumberText(static_cast<float>(j - 1)) + ", datamark_v" +
                        TrimmedNumberText(static_cast<float>(j));
    Out(files, tpl.TplIndexEntry);
  }
  Out(files, "");
  Out(files, tpl.TplRule);
  Out(files, "");
}

void MoveRecordCell(RecordOutput& out, float x, float y) {
  out.Sink->Cell(x, y);
}

void CommitRecordCell(RecordOutput& out, CellBook& book, const Templates& t, float x, float y) {
  if (x != book.XCelOld || y != book.YCelOld) {
    EndCell(out, book, t);
    StartCellAt(out, book, x, y);
  }
  book.XCelOld = x;
  book.YCelOld = y;
}

void EnterRecordCell(RecordOutput& out, float x, float y) {
  out.Sink->StartCell(x, y);
}

void CommitStartRecordCell(RecordOutput& out, CellBook& book, const Templates& t, float x,
                           float y) {
  if (book.XCelOld == -1) {
    book.XCelOld = x;
    book.YCelOld = y;
    StartCellAt(out, book, x, y);
  }
  CommitRecordCell(out, book, t, x, y);
}

}  // namespace kav
