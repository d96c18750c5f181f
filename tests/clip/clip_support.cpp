#include "clip/clip_support.h"

#include "clip/clip.h"

namespace kav::test {

Pts PolygonList(const State& s) {
  Pts p;
  for (int k = 1; k <= s.iStu2; ++k) p.push_back({s.PolyX.Get(k), s.PolyY.Get(k)});
  return p;
}

Pts RemainderList(const State& s) {
  Pts p;
  for (int k = 1; k <= s.iStu3; ++k) p.push_back({s.RestX.Get(k), s.RestY.Get(k)});
  return p;
}

void SetPolygonList(State& s, const Pts& pts) {
  s.iStu2 = static_cast<int>(pts.size());
  for (int k = 1; k <= s.iStu2; ++k) {
    s.PolyX[k] = pts[k - 1].x;
    s.PolyY[k] = pts[k - 1].y;
  }
}

void SetRemainderList(State& s, const Pts& pts) {
  s.iStu3 = static_cast<int>(pts.size());
  for (int k = 1; k <= s.iStu3; ++k) {
    s.RestX[k] = pts[k - 1].x;
    s.RestY[k] = pts[k - 1].y;
  }
}

void PlaceRecordArea(State& s, float cx, float cy, float ax, float ay) {
  s.XCell = s.XCelOld = cx;
  s.YCell = s.YCelOld = cy;
  s.CelAreaX = s.CelAOldX = ax;
  s.CelAreaY = s.CelAOldY = ay;
}

void Trace(State& s, const Pts& outline) {
  s.iStu2 = 1;
  s.PolyX[1] = outline.front().x;
  s.PolyY[1] = outline.front().y;
  for (std::size_t k = 1; k < outline.size(); ++k) {
    ++s.iStu2;
    s.PolyX[s.iStu2] = s.XCellP = outline[k].x;
    s.PolyY[s.iStu2] = s.YCellP = outline[k].y;
    ClipDispatch(s);
  }
}

std::ostream& operator<<(std::ostream& o, const Piece& p) {
  o << "cell " << p.cell_x << "," << p.cell_y << " area " << p.area_x << "," << p.area_y << ":";
  for (const Pt& q : p.points) o << " " << q;
  return o;
}

std::vector<Piece> CompletePieces(State& s, int max_passes) {
  std::vector<Piece> pieces;
  for (int pass = 0; pass < max_passes && s.iStu3 > 2; ++pass) {
    ReclipRest(s);
    if (s.iStu2 > 2) pieces.push_back({s.XCell, s.YCell, s.CelAreaX, s.CelAreaY, PolygonList(s)});
    s.iStu2 = 0;
  }
  return pieces;
}

}  // namespace kav::test
