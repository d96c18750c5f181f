// The phases of a run after its preparation (driver/convert.h lists them
// all): the statements read with the finishers beside the loop, the
// outlines finished, the output assembled and the report printed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "driver/state.h"

namespace kav {

// Runs phases with the finishers of the run beside the statement loop
// (as many as FinishThreads, none for 0): they are set up first, held in
// s.Finishers, and gone when phases return. After a failure what came
// before it is written first, as it would have been, then the failure is
// passed on.
void WithFinishers(State& s, const std::function<void()>& phases);
// End of input: the last outline is finished and every finisher has written
// its records; then the last cell of TEMP.TMP is closed.
void FinishOutlines(State& s);
// Assembles the output from the record files, writes its index and trailer
// and closes every file; returns the bytes of the output.
std::uint64_t AssembleFiles(State& s);
// The report of a finished run, with its pause while PauseAfterReport is set.
void ReportRun(State& s, std::uint64_t output_bytes);
// The lines of that report: the blocks found and the output file.
std::vector<std::string> ReportLines(long blocks, const std::string& out_name);

}  // namespace kav
