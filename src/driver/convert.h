// One conversion without questions: the input check, the work-folder lock,
// the choice of the output name, the statement loop and the run report.
// The dialogue, the command line, the preview, the tests and the fuzz
// target all convert through it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "driver/run_progress.h"
#include "driver/state.h"
#include "driver/statement_loop.h"

namespace kav {

// What a viewer, a test or the fuzz target sees of a run, and the switches
// only they set; the tool itself leaves them as they are.
struct RunHooks {
  // Called in the statement loop for every outline that has vertices,
  // before its records are written, with the kind selection they take.
  std::function<void(const OutlineClip&, int kind_sel)> outline_finished;
  // Called in the statement loop for every point the tracing hands to the
  // clipping (a harness bounds its work there).
  std::function<void(const OutlineClip&)> clip_point;
  // Whether the areas an outline encloses without touching them are
  // filled; off, the records are those the clipping alone writes.
  bool fill_enclosed = true;
  // Whether thread start n of the run (counted from 1) fails, as it does
  // when the system has no thread left.
  std::function<bool(int n)> fail_thread_start;
};

struct ConvertOptions {
  // The output file, taken in the folder; empty: the first free name of
  // OUTPUT.ASM, OUTPUT1.ASM .. OUTPUT98.ASM.
  std::string output_name;
  // Whether output_name may name a file that exists (it is then emptied).
  bool overwrite = false;
  // Prints nothing on the console but warnings and errors (the diagnostic
  // channel): no progress dots, no report, no pause.
  bool quiet = false;
  // Whether the run waits for Enter at its pauses: after the report, and
  // after the message of a statement without ")". When false, the report
  // has no pause and nothing is ever read from the console.
  bool pause = false;
  // The progress line and the summary, on a terminal only (never with
  // quiet).
  ProgressOptions progress;
  // Threads that finish outlines beside the statement loop; 0 finishes each
  // outline in the statement loop itself.
  int finish_threads = 0;
  Handlers handlers = DefaultHandlers();
  RunHooks hooks;
};

// Converts the SCASM file `input` (a relative name is taken in the folder of
// files, as the dialogue's answer is) into the output and the work files
// TEMP.TMP, TEMP$2.TMP and TEMP$3.TMP of that folder; returns the exit
// status: 0 after a finished run, 1 after a failure, which is reported on
// the diagnostic channel of con. After a failure every file keeps what was
// written to it and is closed.
int Convert(Console& con, FileTable& files, const std::string& input, const ConvertOptions& options);
// The same in folder, with a file table of its own.
int Convert(Console& con, const std::string& input, const std::filesystem::path& folder,
            const ConvertOptions& options);

// Sets OutName to the first name of OUTPUT.ASM, OUTPUT1.ASM .. OUTPUT98.ASM
// that does not exist; false when all 99 exist.
bool ChooseOutputName(State& s);

}  // namespace kav
