#include "clip/clip.h"

#include "clip/area_border.h"

namespace kav {

// The step for the point just appended to the polygon list, from where it
// lies and whether the outline is outside.
void ClipDispatch(State& s) {
  if (s.OnClipPoint) s.OnClipPoint(s);
  const bool outside = IsOutsideArea(s.XCellP, s.YCellP);
  if (outside && s.Outside == 0) {
    NewACell(s);
  } else if (outside) {
    NewACont(s);
  } else if (s.Outside == 1) {
    OldACell(s);
  }
}

}  // namespace kav
