/*
 * Routes warnings, console text and TEMP.TMP records through the sink a RecordOutput names, so
 * callers need not know whether they act now or are logged. DirectSink acts at once. It hands the
 * cell book along with each line, so the marker notes grow with the file.
 */
#include "lwm/record_sink.h"

#include "lwm/cells.h"
#include "lwm/lwm_parts.h"
#include "lwm/temp_index.h"

namespace kav {

void Warn(RecordOutput& out, long line, const std::string& message) {
  // An empty file name becomes "input", and a line of 0 or less leaves the number out.
  std::string where = out.InFileName.empty() ? std::string("input") : out.InFileName;
  if (line > 0) where += ":" + std::to_string(line);
  out.Sink->Diagnostic("kavelor: warning: " + where + ": " + message);
}

void Say(RecordOutput& out, std::string_view text) { out.Sink->Print(text); }

void SayLine(RecordOutput& out, std::string_view text) {
  Say(out, text);
  Say(out, "\n");
}

void DirectSink::Line(std::string_view line, TempLine kind) {
  WriteTempLineNow(f_.files, f_.book, line, kind);
  if (kind == TempLine::kDraw && f_.RecordTally)
    f_.RecordTally->fetch_add(1, std::memory_order_relaxed);
}
void DirectSink::DrawLine(std::string_view line, float column, float row) {
  WriteDrawLineNow(f_.files, f_.book, line, column, row);
  if (f_.RecordTally) f_.RecordTally->fetch_add(1, std::memory_order_relaxed);
}
std::string& DirectSink::PlainText() {
  // Drops the previous batch, which PlainWritten leaves in place: calling that twice without this
  // would write the lines twice.
  plain_.clear();
  return plain_;
}
void DirectSink::PlainWritten() {
  if (!plain_.empty()) WritePlainTempLines(f_.files, f_.book, plain_);
}
void DirectSink::PlainLines(std::string_view text) {
  if (!text.empty()) WritePlainTempLines(f_.files, f_.book, text);
}
void DirectSink::Cell(float x, float y) { CommitRecordCell(self_, f_.book, f_.tpl, x, y); }
void DirectSink::StartCell(float x, float y) {
  CommitStartRecordCell(self_, f_.book, f_.tpl, x, y);
}
void DirectSink::Print(std::string_view text) { f_.con.Print(text); }
void DirectSink::Diagnostic(std::string_view line) { f_.con.Diagnostic(line); }

}  // namespace kav
