/*
 * Carries a run from the statement phase to the report. WithFinishers lends its helpers to the
 * state through s.hooks while the phases run, and FinishOutlines, called inside it, ends the last
 * outline and cell. AssembleFiles then builds the output and closes the files, and ReportRun comes
 * last with the byte count it returned.
 */
#include "driver/run_phases.h"

#include <optional>

#include "assembly/assemble.h"
#include "clip/finish.h"
#include "clip/finish_pool.h"
#include "clip/trace_beside.h"
#include "driver/point_list_notes.h"
#include "driver/run_progress.h"
#include "lwm/cells.h"
#include "lwm/number_text.h"
#include "platform/work_files.h"

namespace kav {

void WithFinishers(State& s, const std::function<void()>& phases) {
  std::optional<FinishPool> finishers;
  std::optional<TraceBeside> beside;
  if (s.settings.FinishThreads > 0) {
    finishers.emplace(s.io, s.out, s.settings.FinishThreads);
    s.hooks.Finishers = &*finishers;
    beside.emplace(s.io.threads);
    s.hooks.Beside = &*beside;
  }
  try {
    phases();
  } catch (...) {
    // The hooks point at locals of this function, so they are cleared on this way out too. The
    // wait comes before the rethrow, so it is over before Convert's handler closes the files.
    s.hooks.Beside = nullptr;
    if (s.hooks.Finishers) s.hooks.Finishers->WaitUntilWritten();
    s.hooks.Finishers = nullptr;
    throw;
  }
  s.hooks.Beside = nullptr;
  s.hooks.Finishers = nullptr;
}

void FinishOutlines(State& s) {
  if (s.Progress) s.Progress->InputRead(s);
  if (s.hooks.Finishers) s.hooks.Finishers->EndOfInput();
  if (s.hooks.Beside) s.hooks.Beside->EndOfInput();
  FinishOutline(s, 0);
  // Outlines may still be in work on other threads here; the cell is ended only after them.
  WaitForFinishers(s.hooks);
  EndCell(s.out, s.io.book, s.io.tpl);
}

std::uint64_t AssembleFiles(State& s) {
  s.io.files.Close(kRecordsFile);
  AssembleOutput(s.io, s.assembly);
  WriteIndex(s.io.files, s.io.tpl, s.io.book);
  WriteTrailer(s.io.files, s.io.tpl);
  WarnWhenNoPointListConverted(s);
  // Taken before CloseAll, while the output is still open.
  const std::uint64_t output_bytes = s.io.files.Written(kOutputFile);
  // Every file is closed, and its last write checked, before success is reported.
  s.io.files.CloseAll();
  return output_bytes;
}

std::vector<std::string> ReportLines(long blocks, const std::string& out_name) {
  // Both 0 and 1 take the singular "block".
  return {"",
          "",
          std::string(23, ' ') + ConsoleNumber(static_cast<float>(blocks)) +
              (blocks < 2 ? " block found " : " blocks found "),
          "",
          "                        Output is to: " + out_name,
          "",
          ""};
}

void ReportRun(State& s, std::uint64_t output_bytes) {
  for (const std::string& line : ReportLines(s.context.BlockCount, s.settings.OutName))
    PrintLine(s.io.con, line);
  if (s.Progress) s.Progress->Summary(s, output_bytes);
  if (s.settings.PauseAfterReport) Pause(s.io.con);
}

}  // namespace kav
