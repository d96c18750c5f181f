#include "clip/finish.h"

#include <string>

#include "clip/clip.h"
#include "clip/enclosed_areas.h"
#include "clip/remainder_guard.h"
#include "lwm/polygon_record.h"

namespace kav {

namespace {

// Drops what is left of the outline, naming it.
void GiveUp(State& s, const char* why) {
  Warn(s, s.OutlineLine, std::string("outline cannot be completed across areas (") + why +
                             "); the rest of it is dropped");
  s.iStu3 = 0;
  s.iStu3alt = 0;
  s.iStu2 = 0;
}

// Traces the remainder area by area and writes each piece, until nothing is
// left; guarded against a remainder that never comes to an end. False when
// the rest of the outline had to be dropped.
bool CompleteRemainder(State& s, int kind_sel) {
  RemainderGuard guard(s);
  do {
    if (s.iStu3 > 2) {
      if (const char* why = guard.BeforePass(s)) {
        GiveUp(s, why);
        return false;
      }
      ReclipRest(s);
    } else {
      s.iStu3 = 0;
    }
    if (s.iStu2 > 2) {
      s.KindSel = kind_sel;
      WriteOpenPolygon(s);
    } else {
      s.iStu2 = 0;
    }
  } while (s.iStu3 >= 2);
  return true;
}

}  // namespace

void WriteOpenPolygon(State& s) {
  while (s.iStu2 > 1) {
    WritePolygonHead(s);
    WritePolygonBody(s);
  }
}

void FinishOutline(State& s, int kind_sel) {
  if (s.OnOutlineFinished && !s.OutlineLon.empty()) s.OnOutlineFinished(s);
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
  s.TurnSum = 0;
}

}  // namespace kav
