// Leaving the record area: the newest vertex V lies outside while the outline
// was inside. V is replaced in the polygon list by the exit point E, the
// excursion's loop in the remainder list starts with E and V, and so does
// the excursion's turn about the area centre.
#include "clip/area_border.h"
#include "clip/clip.h"
#include "clip/turn.h"

namespace kav {

void NewACell(State& s) {
  if (s.iStu2 <= 1) return;  // no last inside point to measure from
  s.Outside = 1;
  s.XBorderHit = 0;
  const float vx = s.PolyX[s.iStu2], vy = s.PolyY[s.iStu2];
  const float lx = s.PolyX[s.iStu2 - 1], ly = s.PolyY[s.iStu2 - 1];
  s.X1 = s.X2 = vx;
  s.Y1 = s.Y2 = vy;

  if (vx == lx) {
    if (vy < kAreaMin) s.Y1 = kAreaMin;
    if (vy > kAreaMax) s.Y1 = kAreaMax;
  } else {
    s.Steig = (static_cast<double>(vy) - ly) / (static_cast<double>(vx) - lx);
    s.Achsab = vy - vx * s.Steig;
    MoveOntoBorder(s, s.XCellP, s.YCellP);
  }
  s.GespX = vx;
  s.GespY = vy;

  const float ex = RoundHalfUp(ClampToArea(s.X1));
  const float ey = RoundHalfUp(ClampToArea(s.Y1));
  s.PolyX[s.iStu2] = ex;
  s.PolyY[s.iStu2] = ey;
  s.XCelOut = ex;
  s.YCelOut = ey;

  // The remainder list has no fixed room, so every excursion is kept.
  s.RestX[s.iStu3 + 1] = ex;
  s.RestY[s.iStu3 + 1] = ey;
  s.RestX[s.iStu3 + 2] = vx;
  s.RestY[s.iStu3 + 2] = vy;
  s.iStu3 += 2;
  s.iStu3alt = s.iStu3;
  // The excursion's turn about the area centre starts with its first step.
  s.TurnSum = Turn(ex, ey, vx, vy);
}

}  // namespace kav
