#include "clip/finish.h"

#include <string>

#include "clip/clip.h"
#include "clip/enclosed_areas.h"
#include "clip/finish_pool.h"
#include "clip/remainder_loop.h"
#include "clip/turn_sum.h"
#include "lwm/polygon_record.h"

namespace kav {

void WriteOpenPolygon(State& s) {
  while (s.iStu2 > 1) {
    WritePolygonHead(s);
    WritePolygonBody(s);
  }
}

void FinishOutline(State& s, int kind_sel) {
  if (s.OnOutlineFinished && !s.OutlineLon.empty()) s.OnOutlineFinished(s);
  if (s.Finishers && s.Finishers->Take(s, kind_sel)) return;
  CompleteOutline(s, kind_sel);
}

void CompleteOutline(State& s, int kind_sel) {
  s.KindSel = kind_sel;
  if (s.iStu2 > 2) WriteOpenPolygon(s);
  s.iStu2 = 0;
  // Also a polygon list too short for a record leaves its remainder to be
  // completed: what lies beyond the first area must not depend on what
  // statement ends the outline.
  bool complete = s.iStu3 <= 2 || CompleteRemainder(s, kind_sel);
  s.iStu2 = 0;
  s.iStu3 = 0;
  // The clipping writes pieces only where the outline passes; the areas it
  // encloses without touching them get their full square here.
  if (complete && s.FillEnclosed) FillEnclosedAreas(s, kind_sel);
  s.KindSel = 0;
}

}  // namespace kav

namespace kav {

void ResetExcursionState(State& s) {
  s.Outside = 0;
  s.CornerSet = 0;
  s.iStu3alt = 0;
  s.XCelOut = s.YCelOut = 0;
  s.XCelIn2 = s.YCelIn2 = 0;
  SetTurn(s, 0);
}

}  // namespace kav
