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

void NoteWrittenPlainTempLines(CellBook& book, std::uint64_t from, std::uint64_t to) {
  if (from == 0 || !book.TempMarks) {
    book.TempMarks = std::make_shared<TempIndex>();
    book.TempMarks->complete = from == 0;
  }
  TempIndex& ix = *book.TempMarks;
  if (from != ix.bytes) ix.complete = false;
  ix.bytes = to;
  if (ix.complete) ix.reader.Plain();
}

void WritePlainTempLines(FileTable& files, CellBook& book, std::string_view text) {
  const std::uint64_t before = files.Written(kRecordsFile);
  files.WriteBytes(kRecordsFile, text);
  NoteWrittenPlainTempLines(book, before, before + text.size());
}

void WriteTempLine(RecordOutput& out, std::string_view line, TempLine kind) {
  out.Sink->Line(line, kind);
}

void WriteDrawLine(RecordOutput& out, std::string_view line, float column, float row) {
  out.Sink->DrawLine(line, column, row);
}

namespace {

// Notes a line written already, which ends at byte written of the file; a
// draw line with the area it names (column, row), when area is given.
void Note(CellBook& book, std::string_view line, TempLine kind, const int* area,
          std::uint64_t written) {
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

void NoteDraw(CellBook& book, std::string_view line, float column, float row,
              std::uint64_t written) {
  // The row is read from the four characters behind its comma: a sign and
  // three digits. Other values are left to a reading of the text.
  auto fits = [](float v) { return v >= -999 && v <= 999 && v == std::floor(v); };
  const int area[2] = {fits(column) ? static_cast<int>(column) : 0,
                       fits(row) ? static_cast<int>(row) : 0};
  Note(book, line, TempLine::kDraw, fits(column) && fits(row) ? area : nullptr, written);
}

}  // namespace

void WriteTempLineNow(FileTable& files, CellBook& book, std::string_view line, TempLine kind) {
  files.WriteLine(kRecordsFile, line);
  Note(book, line, kind, nullptr, files.Written(kRecordsFile));
}

void WriteDrawLineNow(FileTable& files, CellBook& book, std::string_view line, float column,
                      float row) {
  files.WriteLine(kRecordsFile, line);
  NoteDraw(book, line, column, row, files.Written(kRecordsFile));
}

void NoteWrittenTempLine(CellBook& book, std::string_view line, TempLine kind, std::uint64_t end) {
  Note(book, line, kind, nullptr, end);
}

void NoteWrittenDrawLine(CellBook& book, std::string_view line, float column, float row,
                         std::uint64_t end) {
  NoteDraw(book, line, column, row, end);
}

}  // namespace kav
