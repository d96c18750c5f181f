// A vertex outside while the outline is already outside. The vertex moves
// from the polygon list into the remainder list. When the segment from the
// previous outside point cuts through the area (a chord), one point of the
// chord goes into the polygon list and counts as a return into the area;
// otherwise the segment's turn about the area centre is added to the
// excursion's, which decides the border walk of the return.
#include <cmath>
#include <string>

#include "clip/area_border.h"
#include "clip/clip.h"
#include "clip/turn.h"
#include "clip/turn_sum.h"
#include "driver/console.h"
#include "lwm/number_text.h"

namespace kav {

namespace {

// Console print zones are 14 characters wide.
constexpr std::size_t kPrintZone = 14;

void PrintVerticalChord(State& s, float x) {
  std::string line = ConsoleNumber(x);
  line.append(kPrintZone - line.size() % kPrintZone, ' ');
  line += ConsoleNumber(127);
  SayLine(s, line);
}

// A vertical segment that runs from beyond one y border to beyond the other.
bool IsVerticalChord(const State& s) {
  if (!InAreaRange(s.X1)) return false;
  return (s.Y2 > s.Y1 && s.Y2 > kAreaMax && s.Y1 < kAreaMin) ||
         (s.Y2 < s.Y1 && s.Y2 < kAreaMin && s.Y1 > kAreaMax);
}

// The segment from a to b reaches the line at c, end points included.
bool Reaches(float a, float b, float c) {
  return (b > a && b >= c && a <= c) || (b < a && b <= c && a >= c);
}

bool IsCrossing(float v) { return InAreaRange(v); }

bool SlotEmpty(float y) { return y == kNoCrossing; }

// Slot 1 takes the first crossing; later ones go into slot 2, the last wins.
void PlaceCrossing(State& s, float x, float y) {
  if (SlotEmpty(s.ISnitY1)) {
    s.ISnitX1 = x;
    s.ISnitY1 = y;
  } else {
    s.ISnitX2 = x;
    s.ISnitY2 = y;
  }
}

// Computes where the segment meets the four border lines; false when it
// meets none of them within the area.
bool FindCrossings(State& s) {
  s.Steig = (static_cast<double>(s.Y2) - s.Y1) / (static_cast<double>(s.X2) - s.X1);
  s.Achsab = s.Y2 - s.X2 * s.Steig;
  s.SnitY0 = s.SnitY255 = s.SnitX0 = s.SnitX255 = kNoCrossing;
  if (Reaches(s.X1, s.X2, kAreaMin)) s.SnitY0 = static_cast<float>(s.Achsab);
  if (Reaches(s.X1, s.X2, kAreaMax)) s.SnitY255 = static_cast<float>(s.Steig * kAreaMax + s.Achsab);
  if (s.Steig != 0) {
    if (Reaches(s.Y1, s.Y2, kAreaMin)) s.SnitX0 = static_cast<float>(-s.Achsab / s.Steig);
    if (Reaches(s.Y1, s.Y2, kAreaMax))
      s.SnitX255 = static_cast<float>((kAreaMax - s.Achsab) / s.Steig);
  }
  return IsCrossing(s.SnitY0) || IsCrossing(s.SnitY255) || IsCrossing(s.SnitX0) ||
         IsCrossing(s.SnitX255);
}

// The chord point: the first crossing, or the midpoint of two crossings
// that differ in y.
void ChooseChordPoint(State& s) {
  s.ISnitX1 = s.ISnitY1 = s.ISnitX2 = s.ISnitY2 = kNoCrossing;
  if (IsCrossing(s.SnitY0)) {
    s.ISnitX1 = kAreaMin;
    s.ISnitY1 = s.SnitY0;
  }
  if (IsCrossing(s.SnitY255)) PlaceCrossing(s, kAreaMax, s.SnitY255);
  if (IsCrossing(s.SnitX0)) PlaceCrossing(s, s.SnitX0, kAreaMin);
  if (IsCrossing(s.SnitX255)) PlaceCrossing(s, s.SnitX255, kAreaMax);
  if (s.ISnitX2 == s.ISnitX1 && s.ISnitY2 == s.ISnitY1) s.ISnitX2 = s.ISnitY2 = kNoCrossing;
  if (!SlotEmpty(s.ISnitY1) && !SlotEmpty(s.ISnitY2) && s.ISnitY1 != s.ISnitY2) {
    s.ISnitX1 = static_cast<float>(std::floor((static_cast<double>(s.ISnitX1) + s.ISnitX2) / 2 + 0.5));
    s.ISnitY1 = static_cast<float>(std::floor((static_cast<double>(s.ISnitY1) + s.ISnitY2) / 2 + 0.5));
  }
}

void AppendToPolygon(State& s, float x, float y) {
  ++s.iStu2;
  s.PolyX[s.iStu2] = x;
  s.PolyY[s.iStu2] = y;
}

// The chord counts as a return into the area, measured from A to the chord
// point. B, set aside, leaves both lists when the return is made; when
// OldACell cannot measure (no outside point before B), B stays the last
// remainder point.
void ReturnThroughChord(State& s) {
  s.ISnitX1 = s.X2;
  s.ISnitY1 = s.Y2;
  --s.iStu3;
  s.iStu3alt = s.iStu3;
  const int before = s.iStu3;
  OldACell(s);
  if (s.iStu3 == before) {
    ++s.iStu3;
    s.RestX[s.iStu3] = s.ISnitX1;
    s.RestY[s.iStu3] = s.ISnitY1;
    s.iStu3alt = s.iStu3;
  }
}

}  // namespace

void NewACont(State& s) {
  ++s.iStu3;
  s.RestX[s.iStu3] = s.PolyX[s.iStu2];
  s.RestY[s.iStu3] = s.PolyY[s.iStu2];
  --s.iStu2;
  if (s.iStu2 < 1) {
    s.iStu2 = 1;
    SayLine(s, "Error in Data");
  }

  s.iStu3alt = s.iStu3;
  s.X1 = s.RestX[s.iStu3 - 1];
  s.Y1 = s.RestY[s.iStu3 - 1];
  s.X2 = s.RestX[s.iStu3];
  s.Y2 = s.RestY[s.iStu3];

  if (s.X2 == s.X1) {
    if (IsVerticalChord(s)) {
      AppendToPolygon(s, s.X1, 127);
      PrintVerticalChord(s, s.X1);
      ReturnThroughChord(s);
      return;
    }
  } else if (FindCrossings(s)) {
    ChooseChordPoint(s);
    AppendToPolygon(s, s.ISnitX1, s.ISnitY1);
    ReturnThroughChord(s);
    return;
  }
  // The segment stays outside the area: it only adds to the turn.
  AddSegmentTurn(s, s.X1, s.Y1, s.X2, s.Y2);
}

}  // namespace kav
