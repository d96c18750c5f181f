// Coming back into the record area: the entry point I closes the excursion.
// The gap in the polygon list between the exit point and I is filled by a
// walk along the area border through the corners the excursion passed, and
// the excursion's loop in the remainder list is closed by the same walk in
// reverse order.
#include <array>

#include "clip/area_border.h"
#include "clip/clip.h"
#include "clip/turn.h"

namespace kav {

namespace {

enum class Border { kX0, kX255, kY0, kY255 };

bool LiesOn(Border b, float x, float y) {
  switch (b) {
    case Border::kX0: return x == kAreaMin;
    case Border::kX255: return x == kAreaMax;
    case Border::kY0: return y == kAreaMin;
    case Border::kY255: return y == kAreaMax;
  }
  return false;
}

// Strictly between the two corners of border b.
bool BetweenCorners(Border b, float x, float y) {
  return (b == Border::kX0 || b == Border::kX255) ? AlongBorder(y) : AlongBorder(x);
}

// A walk corner; kRecorded stands for the recorded corner's coordinate.
constexpr float kRecorded = -1;
struct Corner {
  float x, y;
};

// What a walk row asks of the recorded corner.
enum class Needs { kCornerXIs0, kCornerXIs255, kCornerYIs0, kCornerYIs255, kCornerSet };

struct WalkRow {
  Border entry;   // the border the entry point lies on
  bool adjacent;  // an adjacent border: the entry must lie between its corners
  Needs needs;
  int count;
  std::array<Corner, 3> walk;  // in polygon-list order
};

struct WalkCase {
  Border exit;
  std::array<WalkRow, 5> rows;
};

constexpr float R = kRecorded;

// By exit border, tested in this order; an exit at an area corner belongs to
// two cases and gets both walks. Rows with the entry on an adjacent border
// read the recorded corner without looking at CornerSet; the row with the
// entry on the opposite border needs a recorded corner.
constexpr std::array<WalkCase, 4> kWalks{{
    {Border::kX255,
     {{{Border::kY255, true, Needs::kCornerYIs255, 1, {{{255, 255}}}},
       {Border::kY255, true, Needs::kCornerYIs0, 3, {{{255, 0}, {0, 0}, {0, 255}}}},
       {Border::kY0, true, Needs::kCornerYIs0, 1, {{{255, 0}}}},
       {Border::kY0, true, Needs::kCornerYIs255, 3, {{{255, 255}, {0, 255}, {0, 0}}}},
       {Border::kX0, false, Needs::kCornerSet, 2, {{{R, R}, {0, R}}}}}}},
    {Border::kX0,
     {{{Border::kY255, true, Needs::kCornerYIs255, 1, {{{0, 255}}}},
       {Border::kY255, true, Needs::kCornerYIs0, 3, {{{0, 0}, {255, 0}, {255, 255}}}},
       {Border::kY0, true, Needs::kCornerYIs0, 1, {{{0, 0}}}},
       {Border::kY0, true, Needs::kCornerYIs255, 3, {{{0, 255}, {255, 255}, {255, 0}}}},
       {Border::kX255, false, Needs::kCornerSet, 2, {{{R, R}, {255, R}}}}}}},
    {Border::kY255,
     {{{Border::kX255, true, Needs::kCornerXIs255, 1, {{{255, 255}}}},
       {Border::kX255, true, Needs::kCornerXIs0, 3, {{{0, 255}, {0, 0}, {255, 0}}}},
       {Border::kX0, true, Needs::kCornerXIs0, 1, {{{0, 255}}}},
       {Border::kX0, true, Needs::kCornerXIs255, 3, {{{255, 255}, {255, 0}, {0, 0}}}},
       {Border::kY0, false, Needs::kCornerSet, 2, {{{R, R}, {R, 0}}}}}}},
    {Border::kY0,
     {{{Border::kX255, true, Needs::kCornerXIs255, 1, {{{255, 0}}}},
       {Border::kX255, true, Needs::kCornerXIs0, 3, {{{0, 0}, {0, 255}, {255, 255}}}},
       {Border::kX0, true, Needs::kCornerXIs0, 1, {{{0, 0}}}},
       {Border::kX0, true, Needs::kCornerXIs255, 3, {{{255, 0}, {255, 255}, {0, 255}}}},
       {Border::kY255, false, Needs::kCornerSet, 2, {{{R, R}, {R, 255}}}}}}},
}};

bool Met(const State& s, Needs n) {
  switch (n) {
    case Needs::kCornerXIs0: return s.XCelIn2 == kAreaMin;
    case Needs::kCornerXIs255: return s.XCelIn2 == kAreaMax;
    case Needs::kCornerYIs0: return s.YCelIn2 == kAreaMin;
    case Needs::kCornerYIs255: return s.YCelIn2 == kAreaMax;
    case Needs::kCornerSet: return s.CornerSet == 1;
  }
  return false;
}

bool Applies(const State& s, const WalkRow& row) {
  if (!LiesOn(row.entry, s.XCelIn, s.YCelIn)) return false;
  if (row.adjacent && !BetweenCorners(row.entry, s.XCelIn, s.YCelIn)) return false;
  return Met(s, row.needs);
}

// The polygon list gets the corners in order, the first one in the place of
// U; the remainder list gets them in reverse order.
void AppendWalk(State& s, const WalkRow& row) {
  std::array<Corner, 3> walk{};
  for (int k = 0; k < row.count; ++k) {
    walk[k].x = row.walk[k].x == kRecorded ? s.XCelIn2 : row.walk[k].x;
    walk[k].y = row.walk[k].y == kRecorded ? s.YCelIn2 : row.walk[k].y;
  }
  for (int k = 0; k < row.count; ++k) {
    s.PolyX[s.iStu2] = walk[k].x;
    s.PolyY[s.iStu2] = walk[k].y;
    ++s.iStu2;
  }
  for (int k = row.count - 1; k >= 0; --k) {
    ++s.iStu3;
    s.RestX[s.iStu3] = walk[k].x;
    s.RestY[s.iStu3] = walk[k].y;
  }
  s.CornerSet = 0;
}

bool ExitOn(const State& s, Border b) { return LiesOn(b, s.XCelOut, s.YCelOut); }

}  // namespace

void OldACell(State& s) {
  s.Outside = 0;
  if (s.iStu3alt < 1 || s.iStu2 < 2) return;  // no outside point to measure from

  s.X1 = s.RestX[s.iStu3alt];
  s.Y1 = s.RestY[s.iStu3alt];
  s.X2 = s.PolyX[s.iStu2];
  s.Y2 = s.PolyY[s.iStu2];
  s.XBorderHit = 0;
  const float ox = s.X1, oy = s.Y1;
  if (s.X2 == s.X1) {
    s.Y1 = ClampToArea(s.Y1);
  } else {
    s.Steig = (static_cast<double>(s.Y2) - s.Y1) / (static_cast<double>(s.X2) - s.X1);
    s.Achsab = s.Y2 - s.X2 * s.Steig;
    MoveOntoBorder(s, ox, oy);
  }
  s.GespX = s.X2;
  s.GespY = s.Y2;

  s.XCelIn = RoundHalfUp(ClampToArea(s.X1));
  s.YCelIn = RoundHalfUp(ClampToArea(s.Y1));
  ++s.iStu3;
  s.RestX[s.iStu3] = s.XCelIn;
  s.RestY[s.iStu3] = s.YCelIn;

  // The last step of the excursion completes its turn, whose sense gives
  // the corner the walk starts from.
  s.TurnSum += Turn(ox, oy, s.XCelIn, s.YCelIn);
  RecordTurnCorner(s);

  // Leaving and coming back over the same border passes no corner.
  if (OnBorderLine(s.XCelOut) && s.XCelIn == s.XCelOut) s.CornerSet = 0;
  if (OnBorderLine(s.YCelOut) && s.YCelIn == s.YCelOut) s.CornerSet = 0;

  for (const WalkCase& c : kWalks) {
    if (!ExitOn(s, c.exit)) continue;
    for (const WalkRow& row : c.rows) {
      if (Applies(s, row)) {
        AppendWalk(s, row);
        break;
      }
    }
  }

  s.PolyX[s.iStu2] = s.XCelIn;
  s.PolyY[s.iStu2] = s.YCelIn;
  if (s.XCelIn != s.GespX || s.YCelIn != s.GespY) {
    ++s.iStu2;
    s.PolyX[s.iStu2] = s.GespX;
    s.PolyY[s.iStu2] = s.GespY;
  }
  s.iStu3alt = s.iStu3;
}

}  // namespace kav
