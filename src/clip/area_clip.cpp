#include "clip/area_clip.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "clip/finish.h"
#include "clip/grid_ring.h"
#include "clip/outline_bands.h"
#include "lwm/cells.h"
#include "lwm/polygon_record.h"

namespace kav {

namespace {

std::int64_t Whole(float v) { return static_cast<std::int64_t>(v); }

// The area spans 0 to 255 on both axes; its borders count as inside.
bool OutsideFirstArea(float x, float y) {
  return !(x >= 0 && x <= kAreaUnits && y >= 0 && y <= kAreaUnits);
}

// The outline never left its first area: its point list as it grew, a
// piece closed whenever it had passed 317 vertices before an intermediate
// point. Those pieces carry the kind line of the block they were traced in.
void WriteInOneArea(OutlineFinish& s, int kind_sel) {
  const std::int64_t x0 = s.clip.TraceCol * kAreaUnits, y0 = s.clip.TraceRow * kAreaUnits;
  auto put = [&](std::size_t k) {
    ++s.record.iStu2;
    s.poly.PolyX[s.record.iStu2] = static_cast<float>(s.traced.TraceX[k] - x0);
    s.poly.PolyY[s.record.iStu2] = static_cast<float>(s.traced.TraceY[k] - y0);
  };
  s.record.iStu2 = 0;
  put(0);
  for (std::size_t k = 1; k < s.traced.TraceX.size(); ++k) {
    if (s.traced.TraceLimited[k] && s.record.iStu2 > kMaxRecordVertices) {
      const float last_x = s.poly.PolyX[s.record.iStu2], last_y = s.poly.PolyY[s.record.iStu2];
      std::swap(s.block.KindCur, s.clip.TraceKindCur);
      s.block.KindSel = 0;
      WritePolygonHead(s);
      WritePolygonBody(s);
      std::swap(s.block.KindCur, s.clip.TraceKindCur);
      // Points that collapse to too few distinct vertices for a record
      // leave nothing pending; the piece goes on from the last of them.
      if (s.record.iStu2 == 0) {
        s.record.iStu2 = 1;
        s.poly.PolyX[1] = last_x;
        s.poly.PolyY[1] = last_y;
      }
    }
    put(k);
  }
  s.block.KindSel = kind_sel;
  if (s.record.iStu2 > 2) WriteOpenPolygon(s);
}

void WriteAcrossAreas(OutlineFinish& s, int kind_sel) {
  OutlineCut cut = CutOutline(s.clip, s.traced);
  for (const RecordBand& band : SplitIntoBands(cut, SIZE_MAX))
    WriteBand(s, cut, band, s.clip.OutlineLine, kind_sel);
  s.traced.CutRoom.GiveBack(cut.parts);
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
  p.PendingLon.clear();
  p.PendingLat.clear();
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
  if (s.hooks.OnClipPoint) s.hooks.OnClipPoint(s);
  AppendTracePoint(s, record_limit);
}

void AppendTracePoint(OutlineFinish& s, bool record_limit) {
  Append(s.place.XCellP, s.place.YCellP, s.clip, s.traced, s.record, record_limit);
}

void NotePendingVertex(OutlineFinish& s) {
  if (OutsideFirstArea(s.place.XCellP, s.place.YCellP)) s.clip.TraceLeft = 1;
}

void TracePendingVertices(OutlineFinish& s) {
  if (!s.traced.PendingLon.empty() && s.traced.TracePending) s.traced.TracePending(s);
}

void WriteTracedOutline(OutlineFinish& s, int kind_sel, const BandedWriting* banded) {
  TracePendingVertices(s);
  if (s.traced.TraceX.empty()) return;
  if (s.clip.TraceLeft && banded)
    WriteInBands(s, s.clip, s.traced, kind_sel, *banded);
  else if (s.clip.TraceLeft)
    WriteAcrossAreas(s, kind_sel);
  else
    WriteInOneArea(s, kind_sel);
  ClearTrace(s.clip, s.traced);
}

}  // namespace kav
