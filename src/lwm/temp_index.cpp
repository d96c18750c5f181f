#include "lwm/temp_index.h"

#include <cstring>
#include <memory>


namespace kav {

namespace {

bool Expected(const LineMarks& m, TempLine kind) {
  const int count = m.cell_start + m.datamark + m.draw + m.cell_id;
  switch (kind) {
    case TempLine::kCellStart: return count == 1 && m.cell_start;
    case TempLine::kDatamark: return count == 1 && m.datamark;
    case TempLine::kCellId: return count == 1 && m.cell_id;
    case TempLine::kDraw: return count == 1 && m.draw;
    default: return count == 0;
  }
}

}  // namespace

void WritePlainTempLines(LineWriter& temp, CellBook& book, std::string_view text) {
  const std::uint64_t before = temp.Written();
  temp.WriteBytes(text);
  if (before == 0 || !book.TempMarks) {
    book.TempMarks = std::make_shared<TempIndex>();
    book.TempMarks->complete = before == 0;
  }
  TempIndex& ix = *book.TempMarks;
  if (before != ix.bytes) ix.complete = false;
  ix.bytes = before + text.size();
  if (ix.complete) ix.reader.Plain();
}

void WriteTempLine(RecordOutput& out, std::string_view line, TempLine kind) {
  out.Sink->Line(line, kind);
}

void WriteTempLineNow(LineWriter& temp, CellBook& book, std::string_view line, TempLine kind) {
  temp.WriteLine(line);
  const std::uint64_t written = temp.Written();
  const std::uint64_t length = line.size() + 2;
  if (written == length || !book.TempMarks) {
    // The first line of the file starts the notes; lines before the first
    // note went past them.
    book.TempMarks = std::make_shared<TempIndex>();
    book.TempMarks->complete = written == length;
  }
  TempIndex& ix = *book.TempMarks;
  if (written != ix.bytes + length) ix.complete = false;
  ix.bytes = written;
  if (!ix.complete) return;
  if (kind == TempLine::kPlain) {
    ix.reader.Plain();
    return;
  }
  if (kind == TempLine::kDraw) {
    // Behind the head's empty line, never behind another draw line; a
    // draw line right behind one would be taken for a kind line.
    if (ix.reader.AfterDraw()) ix.regular = false;
    ix.reader.DrawLine();
    return;
  }
  if (std::memchr(line.data(), '\n', line.size())) {
    // The reader would take it for more than one line.
    ix.complete = false;
    return;
  }
  const LineMarks m = ix.reader.Classify(line);
  if (!Expected(m, kind)) ix.regular = false;
  const std::uint64_t at = written - length;
  if (m.datamark) ix.blocks.Datamark(at, static_cast<std::uint32_t>(length));
  if (m.cell_start)
    ix.blocks.CellStart(at, static_cast<std::uint32_t>(length),
                        ReadPairKey(CellStartColumn(line), CellStartRow(line)));
}

}  // namespace kav
