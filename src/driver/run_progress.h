// The progress line and the summary of a run from the command line whose
// diagnostic channel is a terminal. A long run would otherwise show
// nothing but its dots: one line on the terminal, rewritten in place,
// tells how much of the input is read, the outlines and records so far
// and the time left; after the report one line sums the run up. Nothing
// of it is written when the diagnostic channel is a file or a pipe.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace kav {

struct State;

struct ProgressOptions {
  // Whether a run on a terminal shows the line and the summary.
  bool shown = false;
  // Seconds from the start of the run before the line first shows, so that
  // a short run shows none, and at least between two showings.
  double first_after = 1.0;
  double every = 0.1;
  // Seconds since some fixed time; the steady clock when empty.
  std::function<double()> clock;
};

// Stands between a run and the terminal console it reports to. The text
// the run prints (dots, report) is held back and printed, as it came,
// before anything else reaches the terminal: a diagnostic line, the
// summary, the end of the run. So the progress line always has a line of
// its own, and what standard output gets is the same, byte for byte.
// The statement loop shows the line while a thread of the run may say
// that another could not be started (lwm/thread_starts.h): one lock keeps
// the two apart.
class RunProgress : public Console {
 public:
  RunProgress(Console& terminal, ProgressOptions options);
  ~RunProgress() override;
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  void Clear() override;
  void Print(std::string_view text) override;
  std::string ReadLine() override;
  void Diagnostic(std::string_view line) override;

  // Polygon records written into TEMP.TMP, counted where they are written,
  // on whichever thread writes them.
  std::atomic<long>& RecordTally() { return records_; }

  // Between two input lines: shows the line when it is due.
  void Tick(State& s);
  // The input has been read; the outlines are finished and the output is
  // written.
  void InputRead(State& s);
  // After the report: the summary line, output_bytes the size of the output.
  void Summary(const State& s, std::uint64_t output_bytes);

 private:
  double Now() const;
  // Shows text in place of the line shown before; under the lock.
  void Show(std::string text);
  // Takes the line off the terminal and prints what was held back; under
  // the lock.
  void Release();

  std::mutex m_;  // over everything below and every use of the terminal
  Console& terminal_;
  ProgressOptions options_;
  double started_;
  double last_shown_ = -1;
  std::size_t shown_length_ = 0;  // of the line on the terminal; 0: none
  std::string held_;
  std::atomic<long> records_{0};
  long lines_ = 0;  // input lines seen by Tick, on the statement loop's thread alone
  // The size of the input file in bytes; 0 when it is not known.
  std::uint64_t input_bytes_ = 0;
  bool input_size_known_ = false;
};

// Texts of the lines: a time taken, a time left (whole seconds, at least
// one, or minutes) and a size.
std::string DurationText(double seconds);
std::string TimeLeftText(double seconds);
std::string SizeText(std::uint64_t bytes);

}  // namespace kav
