#include "driver/state.h"

namespace kav {

void SetStartingValues(GridConstants& grid, CellBook& book) {
  grid.Pi = 3.1415927f;
  grid.MetPerDegLon = 20037500.0 / 180.0;
  grid.MetPerDegLat = 20003500.0 / 180.0;
  book.XCelOld = -1;
  book.YCelOld = -1;
  grid.GridDiv = 8;
}

void Warn(State& s, long line, const std::string& message) {
  std::string where = s.InFileName.empty() ? std::string("input") : s.InFileName;
  if (line > 0) where += ":" + std::to_string(line);
  const std::string text = "kavelor: warning: " + where + ": " + message;
  s.Sink->Diagnostic(text);
}

void Say(RecordOutput& out, std::string_view text) { out.Sink->Print(text); }

void SayLine(RecordOutput& out, std::string_view text) {
  Say(out, text);
  Say(out, "\n");
}

}  // namespace kav
