#include "lwm/temp_index.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/work_files.h"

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

void WritePlainTempLines(FileTable& files, CellBook& book, std::string_view text) {
  const std::uint64_t before = files.Written(kRecordsFile);
  files.WriteBytes(kRecordsFile, text);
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

void WriteDrawLine(RecordOutput& out, std::string_view line, float column, float row) {
  out.Sink->DrawLine(line, column, row);
}

namespace {

// Writes a line and notes it; a draw line with the area it names (column,
// row), when area is given.
void WriteNoted(FileTable& files, CellBook& book, std::string_view line, TempLine kind,
                const int* area) {
  files.WriteLine(kRecordsFile, line);
  const std::uint64_t written = files.Written(kRecordsFile);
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
    // A draw line noted without its area leaves the reading of the
    // records to the assembly.
    const std::uint64_t at = written - length;
    if (area && at < TempIndex::Draw::kOffsets && ix.draws.size() < TempIndex::kMostDraws) {
      ix.draws.emplace_back(at, area[0], area[1]);
    } else if (ix.draws_noted) {
      ix.draws_noted = false;
      ix.draws = {};
    }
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

}  // namespace

void WriteTempLineNow(FileTable& files, CellBook& book, std::string_view line, TempLine kind) {
  WriteNoted(files, book, line, kind, nullptr);
}

void WriteDrawLineNow(FileTable& files, CellBook& book, std::string_view line, float column,
                      float row) {
  // The row is read from the four characters behind its comma: a sign and
  // three digits. Other values are left to a reading of the text.
  auto fits = [](float v) { return v >= -999 && v <= 999 && v == std::floor(v); };
  const int area[2] = {fits(column) ? static_cast<int>(column) : 0,
                       fits(row) ? static_cast<int>(row) : 0};
  WriteNoted(files, book, line, TempLine::kDraw, fits(column) && fits(row) ? area : nullptr);
}

}  // namespace kav
