#include "driver/statement_loop.h"

#include <optional>
#include <string>

#include "assembly/assemble.h"
#include "clip/finish.h"
#include "clip/finish_pool.h"
#include "driver/text.h"
#include "lwm/cells.h"
#include "lwm/number_text.h"
#include "outline/continuation.h"
#include "outline/road_line_to.h"
#include "outline/start.h"
#include "statements/kinds.h"
#include "statements/refpoint.h"

namespace kav {

Handlers DefaultHandlers() {
  return Handlers{CoastComment, KindComment,  ReadRefPoint,   StartOutline,
                  PointsToOutline, RewriteStart, ContinueOutline, RoadLineTo};
}

namespace {

// The lower-case form of CurLine, renewed only when a handler has run.
class LowerLine {
 public:
  explicit LowerLine(State& s) : s_(s) { Renew(); }
  void Renew() { lower_ = Lower(s_.CurLine); }
  bool Has(std::string_view word) const { return lower_.find(word) != std::string::npos; }

 private:
  State& s_;
  std::string lower_;
};

}  // namespace

void HandleLine(State& s, const Handlers& h) {
  const std::size_t semicolon = Pos(s.CurLine, ";");
  LowerLine line(s);
  auto call = [&](const std::function<void(State&)>& handler) {
    handler(s);
    line.Renew();
  };

  if (line.Has("coastline")) call(h.coast_comment);
  if (semicolon == 1) {
    if (line.Has("poly") || line.Has("water") || line.Has("lake") || line.Has("island"))
      call(h.kind_comment);
    if (line.Has("road") || line.Has("poly")) call(h.coast_comment);
    return;
  }
  if (semicolon > 1) {
    s.CurLine = Left(s.CurLine, semicolon - 1);
    line.Renew();
  }
  if (line.Has("refpoint")) call(h.ref_point);
  if (line.Has("rrstart")) call(h.rr_start);
  if (line.Has("point") && s.PointsArmed == 1 && !line.Has("refpoint")) call(h.points);
  if (line.Has("roadstart")) call(h.rewrite_start);
  if (line.Has("riverstart")) call(h.rewrite_start);
  if (line.Has("roadmoveto")) call(h.rewrite_start);
  if (line.Has("areamx")) return;
  if (line.Has("roadcont")) call(h.cont);
  if (line.Has("rivercont")) call(h.cont);
  if (line.Has("roadlineto")) call(h.road_line_to);
}

void StatementLoop(State& s, const Handlers& h) {
  s.files.Create(kOutputFile, s.OutName);
  // A harness that counts the clipped points counts them in one thread.
  std::optional<FinishPool> finishers;
  if (s.FinishThreads > 0 && !s.OnClipPoint) {
    finishers.emplace(s, s.FinishThreads);
    s.Finishers = &*finishers;
  }
  try {
    while (!s.files.AtEnd(kInputFile)) {
      s.files.ReadLine(kInputFile, s.CurLine);
      HandleLine(s, h);
      if (s.Finishers) s.Finishers->Relieve();
    }
    FinishRun(s);
  } catch (...) {
    // What came before the failure is written as it would have been.
    if (s.Finishers) s.Finishers->SettleAfterFailure();
    s.Finishers = nullptr;
    throw;
  }
  s.Finishers = nullptr;
}

void FinishRun(State& s) {
  FinishOutline(s, 0);
  SettleFinishers(s);
  EndCell(s);
  s.files.Close(kTempFile);
  AssembleOutput(s);
  WriteIndex(s);
  WriteTrailer(s);
  // Every file is closed, and its last write checked, before success is reported.
  s.files.CloseAll();

  PrintLine(s.con, "");
  PrintLine(s.con, "");
  PrintLine(s.con, std::string(23, ' ') + ConsoleNumber(static_cast<float>(s.BlockCount)) +
                       (s.BlockCount < 2 ? " block found " : " blocks found "));
  PrintLine(s.con, "");
  PrintLine(s.con, "                        Output is to: " + s.OutName);
  PrintLine(s.con, "");
  PrintLine(s.con, "");
  Pause(s.con);
}

}  // namespace kav
