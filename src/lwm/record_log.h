// What writing records would do to TEMP.TMP, to the cell list and on the
// console, kept in order to be done later. An outline finished beside the
// statement loop writes into a log of its own, and so does the loop while
// outlines before it are still being finished; the logs are then done in
// the order of the input, so that every file and every message is the same
// as when each outline is finished in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lwm/record_sink.h"

namespace kav {

class RecordLog : public RecordSink {
 public:
  void Line(std::string_view line, TempLine kind) override;
  void DrawLine(std::string_view line, float column, float row) override;
  std::string& PlainText() override;
  void PlainWritten() override;
  void Cell(float x, float y) override;
  void StartCell(float x, float y) override;
  void Print(std::string_view text) override;
  void Diagnostic(std::string_view line) override;

  bool Empty() const { return events_.empty(); }
  std::size_t Bytes() const { return text_.size(); }
  void Clear();
  // Moves what is kept into a new log and leaves this one empty; the limit
  // and its call stay here.
  RecordLog TakeRecords();
  // Called after each addition once the log holds more than limit bytes.
  void OnFull(std::size_t limit, std::function<void()> full);

  // Does through direct, on its files, cell list and console, in order,
  // what was kept.
  void Apply(DirectSink& direct) const;

 private:
  enum class Kind : std::uint8_t { kLine, kDrawLine, kCell, kStartCell, kPrint, kDiagnostic };
  // A run of plain lines is one event: their text, each line with its
  // line end, written at once.
  struct Event {
    Kind kind;
    TempLine line_kind;
    std::uint32_t length;
    float x, y;
  };
  void Add(Kind kind, std::string_view text, TempLine line_kind, float x, float y);
  // The text of plain lines from text_'s byte from on is in text_: joins
  // the run of plain lines before it, or starts one.
  void AddPlain(std::size_t from);

  // Whether (x, y) is the record cell that the events kept so far leave,
  // the same value to the bit: switching to it again changes nothing.
  bool InCell(float x, float y) const;
  void NoteCell(float x, float y);

  std::vector<Event> events_;
  std::string text_;
  std::size_t plain_from_ = 0;  // where the plain lines being composed start
  bool cell_known_ = false;     // a cell event was kept: the record cell is (cell_x_, cell_y_)
  float cell_x_ = 0, cell_y_ = 0;
  bool plain_apart_ = false;  // a switch was left out behind the last event
  std::size_t limit_ = 0;
  std::function<void()> full_;
};

}  // namespace kav
