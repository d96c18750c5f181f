#include "lwm/record_sink.h"

#include "driver/state.h"
#include "lwm/cells.h"
#include "lwm/temp_index.h"

namespace kav {

void DirectSink::Line(std::string_view line, TempLine kind) {
  WriteTempLineNow(s_.files, s_, line, kind);
}
void DirectSink::Cell(float x, float y) { CommitRecordCell(s_, x, y); }
void DirectSink::StartCell(float x, float y) { CommitStartRecordCell(s_, x, y); }
void DirectSink::Print(std::string_view text) { s_.con.Print(text); }
void DirectSink::Diagnostic(std::string_view line) { s_.con.Diagnostic(line); }

}  // namespace kav
