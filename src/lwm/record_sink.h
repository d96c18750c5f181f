// Where the records of an outline go: its TEMP.TMP lines, the switches of
// the record cell and its console text. The statement loop writes them at
// once; an outline finished beside the loop, and the loop while outlines
// before it are still being finished, keep them in a record log
// (lwm/record_log.h) that is written later in the order of the input.
#pragma once

#include <string>
#include <string_view>

#include "lwm/temp_line.h"

namespace kav {

struct RecordFiles;

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // A line of TEMP.TMP.
  virtual void Line(std::string_view line, TempLine kind) = 0;
  // A record head's draw line (TempLine::kDraw), naming area (column, row).
  virtual void DrawLine(std::string_view line, float column, float row) = 0;
  // Plain lines of TEMP.TMP (TempLine::kPlain), composed in place: the
  // caller appends them, each with its line end, to the text PlainText
  // gives, and then calls PlainWritten; nothing else goes to the sink in
  // between. A record's lines need neither a string each nor a copy of
  // their own on the way into a record log.
  virtual std::string& PlainText() = 0;
  virtual void PlainWritten() = 0;
  // Plain lines of TEMP.TMP already composed, each with its line end.
  virtual void PlainLines(std::string_view text) {
    PlainText().append(text);
    PlainWritten();
  }
  // (x, y) becomes the record cell (MoveRecordCell).
  virtual void Cell(float x, float y) = 0;
  // The record cell of an outline start (EnterRecordCell).
  virtual void StartCell(float x, float y) = 0;
  // Text on the console, and a line on the diagnostic channel.
  virtual void Print(std::string_view text) = 0;
  virtual void Diagnostic(std::string_view line) = 0;
};

// The part of the conversion state that says where the records go.
struct RecordOutput {
  // Where TEMP.TMP lines, record cell switches and console text go: the
  // state's files and console, or a record log (lwm/record_log.h) while
  // outlines before them are still being finished.
  RecordSink* Sink = nullptr;
  std::string InFileName;  // name of the SCASM file typed by the user, named by warnings
};

// A warning on the diagnostic channel, naming the input file and line.
void Warn(RecordOutput& out, long line, const std::string& message);
// Text on the console, and a line of it, in order with the records written.
void Say(RecordOutput& out, std::string_view text);
void SayLine(RecordOutput& out, std::string_view text);

// Writes into the files, the cell list and the console of f.
class DirectSink : public RecordSink {
 public:
  explicit DirectSink(RecordFiles& f) : f_(f) { self_.Sink = this; }
  DirectSink(const DirectSink&) = delete;
  DirectSink& operator=(const DirectSink&) = delete;
  void Line(std::string_view line, TempLine kind) override;
  void DrawLine(std::string_view line, float column, float row) override;
  std::string& PlainText() override;
  void PlainWritten() override;
  void PlainLines(std::string_view text) override;
  void Cell(float x, float y) override;
  void StartCell(float x, float y) override;
  void Print(std::string_view text) override;
  void Diagnostic(std::string_view line) override;

  RecordFiles& Files() { return f_; }

 private:
  RecordFiles& f_;
  // Plain lines on their way into the file, written at once.
  std::string plain_;
  // The lines that close and open cell blocks go through this sink itself.
  RecordOutput self_;
};

}  // namespace kav
