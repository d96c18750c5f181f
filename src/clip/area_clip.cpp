#include "clip/area_clip.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

#include "clip/finish.h"
#include "clip/grid_ring.h"
#include "lwm/cells.h"
#include "lwm/polygon_record.h"

namespace kav {

namespace {

// More fill records than this for one outline would only come from an
// outline spanning a large part of the globe; the rest is left out with a
// warning rather than writing gigabytes.
constexpr long kMaxFillAreas = 1000000;

std::int64_t Whole(float v) { return static_cast<std::int64_t>(v); }

// The area spans 0 to 255 on both axes; its borders count as inside.
bool OutsideFirstArea(float x, float y) {
  return !(x >= 0 && x <= kAreaUnits && y >= 0 && y <= kAreaUnits);
}

// Writes the points in area (col, row) as one record.
void WriteAreaRecord(OutlineFinish& s, std::int64_t col, std::int64_t row, const GridRing& points,
                     int kind_sel) {
  const std::int64_t cell_x = FloorDiv(col, kAreasPerCellSide);
  const std::int64_t cell_y = FloorDiv(row, kAreasPerCellSide);
  s.XCell = static_cast<float>(cell_x);
  s.YCell = static_cast<float>(cell_y);
  s.CelAreaX = static_cast<float>(col - kAreasPerCellSide * cell_x);
  s.CelAreaY = static_cast<float>(row - kAreasPerCellSide * cell_y);
  s.CelAOldX = s.CelAreaX;
  s.CelAOldY = s.CelAreaY;
  MoveRecordCell(s, s.XCell, s.YCell);
  const int n = static_cast<int>(points.size());
  float* xs = s.PolyX.Reach(n);
  float* ys = s.PolyY.Reach(n);
  for (int k = 0; k < n; ++k) {
    xs[k + 1] = static_cast<float>(points[k].x);
    ys[k + 1] = static_cast<float>(points[k].y);
  }
  s.iStu2 = n;
  s.KindSel = kind_sel;
  WritePolygonHead(s);
  WritePolygonBody(s);
  s.iStu2 = 0;
}

// The outline never left its first area: its point list as it grew, a
// piece closed whenever it had passed 317 vertices before an intermediate
// point. Those pieces carry the kind line of the block they were traced in.
void WriteInOneArea(OutlineFinish& s, int kind_sel) {
  const std::int64_t x0 = s.TraceCol * kAreaUnits, y0 = s.TraceRow * kAreaUnits;
  auto put = [&](std::size_t k) {
    ++s.iStu2;
    s.PolyX[s.iStu2] = static_cast<float>(s.TraceX[k] - x0);
    s.PolyY[s.iStu2] = static_cast<float>(s.TraceY[k] - y0);
  };
  s.iStu2 = 0;
  put(0);
  for (std::size_t k = 1; k < s.TraceX.size(); ++k) {
    if (s.TraceLimited[k] && s.iStu2 > kMaxRecordVertices) {
      const float last_x = s.PolyX[s.iStu2], last_y = s.PolyY[s.iStu2];
      std::swap(s.KindCur, s.TraceKindCur);
      s.KindSel = 0;
      WritePolygonHead(s);
      WritePolygonBody(s);
      std::swap(s.KindCur, s.TraceKindCur);
      // Points that collapse to too few distinct vertices for a record
      // leave nothing pending; the piece goes on from the last of them.
      if (s.iStu2 == 0) {
        s.iStu2 = 1;
        s.PolyX[1] = last_x;
        s.PolyY[1] = last_y;
      }
    }
    put(k);
  }
  s.KindSel = kind_sel;
  if (s.iStu2 > 2) WriteOpenPolygon(s);
}

void WriteAcrossAreas(OutlineFinish& s, int kind_sel) {
  GridRing ring(s.TraceX.size());
  for (std::size_t k = 0; k < ring.size(); ++k) ring[k] = {s.TraceX[k], s.TraceY[k]};
  const GridRing cut = CutAtAreaBorders(ring);
  std::unordered_set<std::uint64_t> touched;
  std::vector<AreaPart> parts = PartsInAreas(cut, &touched);

  // The area of the first vertex first, then the others as the outline
  // reaches them.
  const std::uint64_t start = AreaKey(s.TraceCol, s.TraceRow);
  std::sort(parts.begin(), parts.end(), [start](const AreaPart& a, const AreaPart& b) {
    const bool sa = AreaKey(a.col, a.row) == start, sb = AreaKey(b.col, b.row) == start;
    if (sa != sb) return sa;
    if (a.first != b.first) return a.first < b.first;
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  const GridBox square{0, 0, kAreaUnits, kAreaUnits};
  for (const AreaPart& part : parts)
    for (const GridRing& piece : SplitToLimit(part.points, square, kMaxRecordVertices))
      WriteAreaRecord(s, part.col, part.row, piece, kind_sel);

  if (!s.FillEnclosed) return;
  bool capped = false;
  const std::vector<FilledArea> filled =
      EnclosedUntouchedAreas(cut, touched, kMaxFillAreas, &capped);
  if (capped)
    Warn(s, s.OutlineLine,
         "the outline encloses more than " + std::to_string(kMaxFillAreas) +
             " areas; only the first of them are filled");
  const GridRing full{{0, 0}, {kAreaUnits, 0}, {kAreaUnits, kAreaUnits}, {0, kAreaUnits}};
  for (const FilledArea& a : filled) WriteAreaRecord(s, a.col, a.row, full, kind_sel);
}

void Append(float x, float y, ClipWork& c, TracePoints& p, RecordValues& r, bool record_limit) {
  p.TraceX.push_back(c.TraceCol * kAreaUnits + Whole(x));
  p.TraceY.push_back(c.TraceRow * kAreaUnits + Whole(y));
  p.TraceLimited.push_back(record_limit ? 1 : 0);
  if (OutsideFirstArea(x, y)) c.TraceLeft = 1;
  r.iStu2 = static_cast<int>(std::min<std::size_t>(p.TraceX.size(), INT_MAX));
}

}  // namespace

void ClearTrace(ClipWork& c, TracePoints& p) {
  p.TraceX.clear();
  p.TraceY.clear();
  p.TraceLimited.clear();
  c.TraceLeft = 0;
}

void BeginTrace(const GridPlace& first, const std::string& kind_cur, ClipWork& c,
                TracePoints& p, RecordValues& r) {
  ClearTrace(c, p);
  c.TraceCol = Whole(first.cell_x) * kAreasPerCellSide + Whole(first.area_x);
  c.TraceRow = Whole(first.cell_y) * kAreasPerCellSide + Whole(first.area_y);
  c.TraceKindCur = kind_cur;
  Append(first.x, first.y, c, p, r, false);
}

void TracePoint(OutlineClip& s, bool record_limit) {
  if (s.OnClipPoint) s.OnClipPoint(s);
  Append(s.XCellP, s.YCellP, s, s, s, record_limit);
}

void WriteTracedOutline(OutlineFinish& s, int kind_sel) {
  if (s.TraceX.empty()) return;
  if (s.TraceLeft)
    WriteAcrossAreas(s, kind_sel);
  else
    WriteInOneArea(s, kind_sel);
  ClearTrace(s, s);
}

}  // namespace kav
