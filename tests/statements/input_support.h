// Feeding SCASM lines to the handlers through the input file, as the
// statement loop does.
#pragma once

#include <string>

#include "driver/statement_loop.h"
#include "test_support.h"

namespace kav::test {

// Creates TEMP.TMP as kRecordsFile, as the start-up does: cell blocks and
// polygon records go there.
inline void CreateTemp(StateFixture& f) { f.s.io.files.Create(kRecordsFile, "TEMP.TMP"); }

// Writes text as the input file "in.sca" of the fixture and opens it as
// file 1; TEMP.TMP is created as well.
inline void OpenInput(StateFixture& f, const std::string& text) {
  CreateTemp(f);
  f.dir.Write("in.sca", text);
  f.s.out.InFileName = "in.sca";
  f.s.io.files.OpenRead(kInputFile, "in.sca");
}

// Reads the next input line into CurLine.
inline void ReadStatement(StateFixture& f) { f.s.io.files.ReadLine(kInputFile, f.s.lines.CurLine); }

// The next input line, for checking what a handler left unread.
inline std::string NextInputLine(StateFixture& f) { return f.s.io.files.ReadLine(kInputFile); }

// Runs every remaining input line through the table of statements.
inline void HandleAll(StateFixture& f) {
  const Handlers h = DefaultHandlers();
  while (!f.s.io.files.AtEnd(kInputFile)) {
    ReadStatement(f);
    HandleLine(f.s, h);
  }
}

// A reference point set directly, without a RefPoint statement.
inline void SetReference(State& s, double lat, double lon, float scale = 1) {
  s.ref.Lat = lat;
  s.ref.Lon = lon;
  s.ref.SFaktor = scale;
}

}  // namespace kav::test
