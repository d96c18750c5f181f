#include "driver/state.h"


namespace kav {

void SetStartingValues(State& s) {
  s.Pi = 3.1415927f;
  s.MetPerDegLon = 20037500.0 / 180.0;
  s.MetPerDegLat = 20003500.0 / 180.0;
  s.XCelOld = -1;
  s.YCelOld = -1;
  s.GridDiv = 8;
}

void Warn(State& s, long line, const std::string& message) {
  std::string where = s.InFileName.empty() ? std::string("input") : s.InFileName;
  if (line > 0) where += ":" + std::to_string(line);
  const std::string text = "kavelor: warning: " + where + ": " + message;
  s.Sink->Diagnostic(text);
}

void Say(State& s, std::string_view text) {
  s.Sink->Print(text);
}

void SayLine(State& s, std::string_view text) {
  Say(s, text);
  Say(s, "\n");
}

}  // namespace kav
