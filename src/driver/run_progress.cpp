/*
 * Keeps one rewritten progress line on the terminal and wipes it before other text goes out. Print
 * only fills a buffer; Clear, ReadLine, Diagnostic, Summary and the destructor go through Release,
 * which blanks the line and then prints the buffer. Tick and InputRead compose the line and hand
 * it to Show, which remembers its length for the next wipe. Show and Release expect the caller to
 * hold the lock, and since the mutex is not recursive they must not call the public members that
 * take it.
 */
#include "driver/run_progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "driver/state.h"
#include "platform/utf8_path.h"
#include "platform/work_files.h"

namespace kav {

namespace {

// The clock is looked at every this many input lines: a look costs little,
// but a scenery has millions of lines.
constexpr long kLinesPerLook = 16;
// The line stays within the 80 columns of the narrowest terminal, so that
// it never wraps and a carriage return always takes the cursor back to
// its start.
constexpr std::size_t kWidth = 79;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Counted(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

}  // namespace

std::string DurationText(double seconds) {
  seconds = std::max(seconds, 0.0);
  if (seconds < 1) return Fixed(seconds, 2) + " s";
  if (seconds < 10) return Fixed(seconds, 1) + " s";
  if (seconds < 60) return Fixed(seconds, 0) + " s";
  // Rounded to whole seconds before the split, so that the rest stays below 60: 125.4 gives 125,
  // hence "2 min 05 s".
  const long whole = std::lround(seconds);
  const std::string rest = std::to_string(whole % 60);
  return std::to_string(whole / 60) + " min " + (rest.size() < 2 ? "0" : "") + rest + " s";
}

std::string SizeText(std::uint64_t bytes) {
  if (bytes < 1000) return Counted(static_cast<long>(bytes), "byte", "bytes");
  const double b = static_cast<double>(bytes);
  if (b < 1e6) return Fixed(b / 1e3, 1) + " kB";
  if (b < 1e9) return Fixed(b / 1e6, 1) + " MB";
  return Fixed(b / 1e9, 1) + " GB";
}

std::string TimeLeftText(double seconds) {
  // Rounded up and at least 1, so the line does not promise 0 s while input is still being read.
  const long whole = std::max(1L, static_cast<long>(std::ceil(seconds)));
  if (whole < 60) return "about " + std::to_string(whole) + " s left";
  // Rounds to the nearest minute: 89 s gives 119 / 60 = 1 min, 90 s gives 120 / 60 = 2 min.
  return "about " + std::to_string((whole + 30) / 60) + " min left";
}

RunProgress::RunProgress(Console& terminal, ProgressOptions options)
    : terminal_(terminal), options_(std::move(options)) {
  // The clock must be in place before Now is called for the start time, as calling an empty
  // std::function throws.
  if (!options_.clock) options_.clock = SteadySeconds;
  started_ = Now();
}

RunProgress::~RunProgress() {
  std::lock_guard<std::mutex> lock(m_);
  Release();
}

double RunProgress::Now() const { return options_.clock(); }

void RunProgress::Clear() {
  std::lock_guard<std::mutex> lock(m_);
  Release();
  terminal_.Clear();
}

void RunProgress::Print(std::string_view text) {
  std::lock_guard<std::mutex> lock(m_);
  held_.append(text);
}

std::string RunProgress::ReadLine() {
  {
    // The lock ends with this block, so that a diagnostic from another thread need not wait until
    // the user has typed a line.
    std::lock_guard<std::mutex> lock(m_);
    Release();
  }
  return terminal_.ReadLine();
}

void RunProgress::Diagnostic(std::string_view line) {
  std::lock_guard<std::mutex> lock(m_);
  Release();
  terminal_.Diagnostic(line);
}

void RunProgress::Tick(State& s) {
  // Counted before the lock is taken: 15 of 16 calls cost no more than this increment.
  if (++lines_ % kLinesPerLook != 0) return;
  std::lock_guard<std::mutex> lock(m_);
  const double now = Now();
  if (now - started_ < options_.first_after) return;
  if (last_shown_ >= 0 && now - last_shown_ < options_.every) return;
  if (!input_size_known_) {
    // Set before the look at the file, so a failed look is not repeated; input_bytes_ then stays 0
    // and the line tells the amount read instead of a percentage.
    input_size_known_ = true;
    std::error_code ec;
    const std::filesystem::path input = s.io.files.Dir() / PathFromUtf8(s.out.InFileName);
    if (std::filesystem::is_regular_file(input, ec)) {
      const std::uintmax_t size = std::filesystem::file_size(input, ec);
      if (!ec) input_bytes_ = size;
    }
  }
  const std::uint64_t read = s.io.files.Tell(kInputFile);
  std::string text = "kavelor: ";
  double left = -1;
  if (input_bytes_ > 0) {
    // Capped at 1, so that a file that has grown since its size was taken gives neither more than
    // 100% nor a negative time left.
    const double share = std::min(1.0, static_cast<double>(read) / static_cast<double>(input_bytes_));
    text += std::to_string(static_cast<int>(share * 100)) + "% read";
    // Assumes the rest is read at the average speed so far: 10 s for a share of 0.25 leaves 10 *
    // 0.75 / 0.25 = 30 s. A share of 0 gives no estimate, as it would divide by zero.
    if (share > 0) left = (now - started_) * (1 - share) / share;
  } else {
    text += SizeText(read) + " read";
  }
  text += ", " + Counted(s.OutlineStarts, "outline", "outlines") + ", " +
          Counted(records_.load(std::memory_order_relaxed), "record", "records");
  if (left >= 0) text += ", " + TimeLeftText(left);
  Show(std::move(text));
  last_shown_ = now;
}

void RunProgress::InputRead(State& s) {
  // The last showing, which stays while the outlines are finished and the
  // output is written, may follow the one before it sooner than the others.
  std::lock_guard<std::mutex> lock(m_);
  if (Now() - started_ < options_.first_after) return;
  Show("kavelor: input read, " + Counted(s.OutlineStarts, "outline", "outlines") + ", " +
       Counted(records_.load(std::memory_order_relaxed), "record", "records") + "; writing " +
       s.settings.OutName);
}

void RunProgress::Summary(const State& s, std::uint64_t output_bytes) {
  std::lock_guard<std::mutex> lock(m_);
  // Puts out the held report first, so that the summary follows it.
  Release();
  terminal_.Diagnostic(
      "kavelor: " + Counted(s.assembly.lists.RecordsWritten, "polygon record", "polygon records") +
      " in " + Counted(s.io.book.CellCount, "cell", "cells") + ", " +
      Counted(s.assembly.lists.AreasWritten, "area filled", "areas filled") + "; " +
      s.settings.OutName + " " + SizeText(output_bytes) + ", " + DurationText(Now() - started_));
}

void RunProgress::Show(std::string text) {
  if (text.size() > kWidth) text.resize(kWidth);
  const std::size_t length = text.size();
  // Blanks over what is left of a longer line before.
  if (length < shown_length_) text.append(shown_length_ - length, ' ');
  terminal_.ProgressLine(text);
  shown_length_ = length;
}

void RunProgress::Release() {
  // The wipe comes before the held text, which would otherwise start on the row of the progress
  // line. The empty second line leaves the cursor at the start of the blanked row.
  if (shown_length_ > 0) {
    terminal_.ProgressLine(std::string(shown_length_, ' '));
    terminal_.ProgressLine("");
    shown_length_ = 0;
  }
  if (!held_.empty()) {
    terminal_.Print(held_);
    held_.clear();
  }
}

}  // namespace kav
