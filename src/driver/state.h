// The conversion state: the compositions that the subsystems work on, put
// together for one run, with the settings that only the driver reads.
// Each subsystem declares its parts, and the compositions of them it works
// on, in one header named for it, <subsystem>_parts.h (statements, outline,
// clip, lwm, assembly); a composition holds its parts as named members and
// extends at most one other composition, of its own subsystem or one below.
// Every part is in the state once.
// Single fields are float, double fields double, 16-bit fields int16_t.
// Counters, list positions and 0/1 flags are whole numbers far below 2^24,
// where float and int hold the same values; they are kept as int.
#pragma once

#include <string>

#include "assembly/assembly_parts.h"
#include "lwm/cell_book.h"
#include "lwm/record_sink.h"
#include "outline/outline_parts.h"
#include "platform/console.h"
#include "platform/files.h"

namespace kav {

class RunProgress;

// The settings of a run, set before the statement loop starts.
struct RunSettings {
  std::string OutName;  // the chosen output file name
  // Whether the report ends with a pause that waits for Enter.
  bool PauseAfterReport = true;
  // How many threads finish outlines beside the statement loop; 0 finishes
  // each outline in the statement loop itself.
  int FinishThreads = 0;
};

// Input lines noted for the warning of a run that converts no point list
// (driver/point_list_notes.h); 0: none seen.
struct PointListNotes {
  long first_unconverted = 0;  // the first Points statement without a kind comment
  long indented_kind = 0;      // the first comment that is a kind comment but for its indent
};

// The whole state of a run. The outline composition holds everything the
// statement loop works on; the final assembly has parts of its own
// (assembly) and reads the record files of the loop. A finisher working on an outline of
// its own (clip/finish_pool.h) takes over the parts its records are made
// of, and the cell book belongs to whoever writes the records.
struct State : OutlineParts {
  State(Console& console, FileTable& file_table) : OutlineParts(console, file_table), direct_(io) {
    out.Sink = &direct_;
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // The sink that writes into this state's files and console.
  DirectSink& Direct() { return direct_; }

  AssemblyWork assembly;
  RunSettings settings;
  PointListNotes PointLists;
  long OutlineStarts = 0;  // outlines started (by a start statement or a point list)
  // The progress line of a run from the command line on a terminal; null
  // for every other run.
  RunProgress* Progress = nullptr;

 private:
  DirectSink direct_;
};

// Sets the starting values of a run: the grid constants, and no record
// cell yet.
void SetStartingValues(GridConstants& grid, CellBook& book);

}  // namespace kav
