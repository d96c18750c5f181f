#include "lwm/record_log.h"

#include <cmath>
#include <stdexcept>

#include "lwm/lwm_parts.h"
#include "lwm/temp_index.h"

namespace kav {

void RecordLog::Add(Kind kind, std::string_view text, TempLine line_kind, float x, float y) {
  if (text.size() > UINT32_MAX) throw std::length_error("line too long for the record log");
  events_.push_back({kind, line_kind, static_cast<std::uint32_t>(text.size()), x, y});
  plain_apart_ = false;
  text_.append(text);
  if (full_ && text_.size() > limit_) full_();
}

void RecordLog::AddPlain(std::size_t from) {
  const std::size_t bytes = text_.size() - from;
  if (bytes > UINT32_MAX) throw std::length_error("line too long for the record log");
  const auto length = static_cast<std::uint32_t>(bytes);
  if (!plain_apart_ && !events_.empty() && events_.back().kind == Kind::kLine &&
      events_.back().line_kind == TempLine::kPlain && events_.back().length <= UINT32_MAX - length)
    events_.back().length += length;
  else
    events_.push_back({Kind::kLine, TempLine::kPlain, length, 0, 0});
  plain_apart_ = false;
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
// lie in the cell of the record before them: their switch is left out.
// The plain lines on either side of it stay runs of their own, so that the
// file gets the same pieces (and a full disk stops the run at the same
// point) as with the switch.
void RecordLog::Cell(float x, float y) {
  if (InCell(x, y)) {
    plain_apart_ = true;
    return;
  }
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
  plain_apart_ = false;
}

RecordLog RecordLog::TakeRecords() {
  RecordLog taken;
  taken.events_.swap(events_);
  taken.text_.swap(text_);
  cell_known_ = false;
  plain_apart_ = false;
  return taken;
}

void RecordLog::OnFull(std::size_t limit, std::function<void()> full) {
  limit_ = limit;
  full_ = std::move(full);
}

void RecordLog::Apply(DirectSink& direct) const {
  RecordFiles& f = direct.Files();
  std::size_t at = 0;
  for (const Event& e : events_) {
    const std::string_view text(text_.data() + at, e.length);
    at += e.length;
    switch (e.kind) {
      case Kind::kLine:
        if (e.line_kind == TempLine::kPlain)
          WritePlainTempLines(f.files, f.book, text);
        else
          direct.Line(text, e.line_kind);
        break;
      case Kind::kDrawLine: direct.DrawLine(text, e.x, e.y); break;
      case Kind::kCell: direct.Cell(e.x, e.y); break;
      case Kind::kStartCell: direct.StartCell(e.x, e.y); break;
      case Kind::kPrint: direct.Print(text); break;
      case Kind::kDiagnostic: direct.Diagnostic(text); break;
    }
  }
}

}  // namespace kav
