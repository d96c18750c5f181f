#include "lwm/record_log.h"

#include <cmath>
#include <stdexcept>

#include "lwm/lwm_parts.h"
#include "lwm/temp_index.h"
#include "platform/work_files.h"

namespace kav {

void RecordLog::Add(Kind kind, std::string_view text, TempLine line_kind, float x, float y) {
  // A line of TEMP.TMP is kept with its line end, as the file gets it.
  const bool line = kind == Kind::kLine || kind == Kind::kDrawLine;
  if (text.size() > UINT32_MAX - 2) throw std::length_error("line too long for the record log");
  events_.push_back(
      {kind, line_kind, static_cast<std::uint32_t>(text.size() + (line ? 2 : 0)), x, y});
  text_.append(text);
  if (line) text_.append("\r\n");
  if (full_ && text_.size() > limit_) full_();
}

void RecordLog::AddPlain(std::size_t from) {
  const std::size_t bytes = text_.size() - from;
  if (bytes > UINT32_MAX) throw std::length_error("line too long for the record log");
  const auto length = static_cast<std::uint32_t>(bytes);
  if (!events_.empty() && events_.back().kind == Kind::kLine &&
      events_.back().line_kind == TempLine::kPlain && events_.back().length <= UINT32_MAX - length)
    events_.back().length += length;
  else
    events_.push_back({Kind::kLine, TempLine::kPlain, length, 0, 0});
  if (full_ && text_.size() > limit_) full_();
}

void RecordLog::Line(std::string_view line, TempLine kind) {
  if (kind != TempLine::kPlain) {
    Add(Kind::kLine, line, kind, 0, 0);
    return;
  }
  if (line.size() > UINT32_MAX - 2) throw std::length_error("line too long for the record log");
  const std::size_t from = text_.size();
  // The empty line of every record head costs no copy of its own.
  if (!line.empty()) text_.append(line);
  text_.append("\r\n");
  AddPlain(from);
}

void RecordLog::DrawLine(std::string_view line, float column, float row) {
  Add(Kind::kDrawLine, line, TempLine::kDraw, column, row);
}

std::string& RecordLog::PlainText() {
  plain_from_ = text_.size();
  return text_;
}

void RecordLog::PlainWritten() {
  if (text_.size() > plain_from_) AddPlain(plain_from_);
}

bool RecordLog::InCell(float x, float y) const {
  // Equal values of the same sign are the same bits; NaN equals nothing.
  return cell_known_ && x == cell_x_ && y == cell_y_ && std::signbit(x) == std::signbit(cell_x_) &&
         std::signbit(y) == std::signbit(cell_y_);
}

void RecordLog::NoteCell(float x, float y) {
  cell_known_ = true;
  cell_x_ = x;
  cell_y_ = y;
}

// Both cell events leave (x, y) the record cell. Most records of an outline
// lie in the cell of the record before them: their switch is left out,
// and the plain lines around it join into one run.
void RecordLog::Cell(float x, float y) {
  if (InCell(x, y)) return;
  Add(Kind::kCell, {}, TempLine::kNone, x, y);
  NoteCell(x, y);
}

void RecordLog::StartCell(float x, float y) {
  Add(Kind::kStartCell, {}, TempLine::kNone, x, y);
  NoteCell(x, y);
}

void RecordLog::Print(std::string_view text) { Add(Kind::kPrint, text, TempLine::kNone, 0, 0); }

void RecordLog::Diagnostic(std::string_view line) {
  Add(Kind::kDiagnostic, line, TempLine::kNone, 0, 0);
}

void RecordLog::Clear() {
  events_.clear();
  text_.clear();
  cell_known_ = false;
}

RecordLog RecordLog::TakeRecords() {
  RecordLog taken;
  taken.events_.swap(events_);
  taken.text_.swap(text_);
  cell_known_ = false;
  return taken;
}

void RecordLog::OnFull(std::size_t limit, std::function<void()> full) {
  limit_ = limit;
  full_ = std::move(full);
}

void RecordLog::Apply(DirectSink& direct) const {
  RecordFiles& f = direct.Files();
  std::size_t at = 0;
  // The lines of TEMP.TMP between two other events are written at once and
  // then noted one by one: events [first, k) at bytes [from, at) of text_.
  std::size_t first = 0, from = 0;
  auto write_lines = [&](std::size_t k) {
    if (at > from) {
      std::uint64_t end = f.files.Written(kRecordsFile);
      f.files.WriteBytes(kRecordsFile, std::string_view(text_).substr(from, at - from));
      long draws = 0;
      for (std::size_t j = first; j < k; ++j) {
        const Event& e = events_[j];
        const char* const bytes = text_.data() + from;
        from += e.length;
        end += e.length;
        if (e.line_kind == TempLine::kPlain) {
          NoteWrittenPlainTempLines(f.book, end - e.length, end);
          continue;
        }
        const std::string_view line(bytes, e.length - 2);
        if (e.kind == Kind::kDrawLine) {
          NoteWrittenDrawLine(f.book, line, e.x, e.y, end);
        } else {
          NoteWrittenTempLine(f.book, line, e.line_kind, end);
        }
        draws += e.line_kind == TempLine::kDraw;
      }
      if (draws > 0 && f.RecordTally) f.RecordTally->fetch_add(draws, std::memory_order_relaxed);
    }
    first = k + 1;
    from = at;
  };
  for (std::size_t k = 0; k < events_.size(); ++k) {
    const Event& e = events_[k];
    if (e.kind == Kind::kLine || e.kind == Kind::kDrawLine) {
      at += e.length;
      continue;
    }
    write_lines(k);
    const std::string_view text(text_.data() + at, e.length);
    at += e.length;
    from = at;
    switch (e.kind) {
      case Kind::kCell: direct.Cell(e.x, e.y); break;
      case Kind::kStartCell: direct.StartCell(e.x, e.y); break;
      case Kind::kPrint: direct.Print(text); break;
      case Kind::kDiagnostic: direct.Diagnostic(text); break;
      case Kind::kLine:
      case Kind::kDrawLine:
        break;
    }
  }
  write_lines(events_.size());
}

}  // namespace kav
