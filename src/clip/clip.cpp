#include "clip/clip.h"

namespace kav {

void NewACell(State&) {}
void NewACont(State&) {}
void OldACell(State&) {}
void ClipDispatch(State& s) {
  const bool outside = s.XCellP > 255 || s.XCellP < 0 || s.YCellP > 255 || s.YCellP < 0;
  if (outside && s.Outside == 0) {
    NewACell(s);
  } else if (outside) {
    NewACont(s);
  } else if (s.Outside == 1) {
    OldACell(s);
  }
}
void ReclipRest(State&) {}

}  // namespace kav
