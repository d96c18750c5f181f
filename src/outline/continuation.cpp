#include "outline/continuation.h"

#include "clip/area_clip.h"
#include "clip/trace_beside.h"
#include "platform/text.h"
#include "outline/densify.h"
#include "outline/grid.h"
#include "outline/start.h"
#include "statements/complete_statement.h"
#include "statements/input_lines.h"

namespace kav {

namespace {

// The x and y arguments (first and third) of a continuation statement,
// in metres before scaling.
struct VertexFields {
  float x = 0, y = 0;
};

VertexFields ReadVertex(const std::string& line) {
  const std::size_t open = Pos(line, "(");
  std::size_t b0 = Pos(line, " ", open + 1);
  if (b0 > open + 1) b0 = open;
  const std::size_t b1 = BlankAfter(line, b0);
  const std::size_t b2 = BlankAfter(line, b1);
  const std::size_t close = b2 == 0 ? 0 : Pos(line, ")", b2 + 1);
  return {static_cast<float>(ReadNumber(BetweenView(line, b0, b1))),
          static_cast<float>(ReadNumber(BetweenView(line, b2, close)))};
}

// The vertex position from its arguments Xcont, YCont.
void PlaceVertex(const GridConstants& g, const RefPointValues& ref, const OutlineTrace& t,
                 ContinuationValues& c) {
  c.Xcont1 = static_cast<float>(static_cast<double>(ref.SFaktor) * c.Xcont);
  c.YCont1 = static_cast<float>(static_cast<double>(ref.SFaktor) * c.YCont);
  c.XContPos = c.Xcont1 / t.MetPerDegLonRef + ref.Lon;
  c.YContPos = c.YCont1 / g.MetPerDegLat + ref.Lat;
}

// Strictly between the two vertices in every coordinate in which they differ.
bool StrictlyBetween(double from, double to, double v) {
  if (from < to) return from < v && v < to;
  if (from > to) return to < v && v < from;
  return true;
}

// Measures a point against the record area and appends it to the trace.
void PlacePoint(OutlineClip& s, double lon, double lat, bool record_limit) {
  PointInArea(lon, lat, s.place.XCellP, s.place.YCellP, s.place.XCell, s.place.YCell,
              s.place.CelAOldX, s.place.CelAOldY);
  TracePoint(s, record_limit);
}

// Whether there is an outline to continue; a warning when none was started.
bool OutlineToContinue(RecordOutput& out, const OutlineTrace& t, long line) {
  if (t.OutlineOpen == 1) return true;
  if (t.OutlineOpen == 0) Warn(out, line, "continuation before any outline start is ignored");
  return false;
}

// The outline to the vertex just read, from the input line `line`.
void TraceToVertex(OutlineParts& s, long line);
bool LeaveToFinisher(const OutlineParts& s);

// The continuation of input line `line` to the vertex v.
void ContinueFrom(OutlineParts& s, long line, VertexFields v) {
  if (!OutlineToContinue(s.out, s.trace, line)) return;
  s.cont.Xcont = v.x;
  s.cont.YCont = v.y;
  PlaceVertex(s.grid, s.ref, s.trace, s.cont);
  TraceToVertex(s, line);
}

}  // namespace

void ContinueOutline(OutlineParts& s) {
  const long line = InputLine(s.io.files);
  CompleteStatement(s);
  ContinueFrom(s, line, ReadVertex(s.lines.CurLine));
}

void ContinueWithVertex(OutlineParts& s, long line, float x, float y) {
  ContinueFrom(s, line, {x, y});
}

bool ContinueQuietly(OutlineParts& s, float x, float y) {
  // A piece already written out would be resumed, which enters its cell.
  if (s.trace.OutlineOpen != 1 || s.record.iStu2 == 0 || !LeaveToFinisher(s)) return false;
  s.cont.Xcont = x;
  s.cont.YCont = y;
  PlaceVertex(s.grid, s.ref, s.trace, s.cont);
  if (!OnGlobe(s.cont.XContPos, s.cont.YContPos)) return false;
  // No line is named: nothing is warned of.
  TraceToVertex(s, 0);
  return true;
}

namespace {

// The segment from the previous vertex (XStaPos1, YStaPos1) to the new one
// (XContPos, YContPos): place(lon, lat, record_limit) for every densified
// point strictly between the two, then for the vertex itself, which is
// appended without the record limit.
template <typename Place>
void TraceSegment(float grid_div, const OutlineTrace& t, ContinuationValues& c,
                  ContinuationPoints& p, Place place) {
  Densify(grid_div, t, c, p);
  for (int k = 1; k <= c.jj; ++k) {
    if (!StrictlyBetween(t.XStaPos1, c.XContPos, p.XPunkt[k]) ||
        !StrictlyBetween(t.YStaPos1, c.YContPos, p.YPunkt[k]))
      continue;
    place(p.XPunkt[k], p.YPunkt[k], true);
  }
  place(c.XContPos, c.YContPos, false);
}

// Traces the vertices the loop left pending, as the loop would have traced
// them one after the other: on the thread that finishes the outline.
void TracePending(OutlineFinish& s) {
  OutlineTrace t;
  t.XStaPos1 = s.traced.PendingFromLon;
  t.YStaPos1 = s.traced.PendingFromLat;
  ContinuationValues c;
  thread_local ContinuationPoints p;
  auto place = [&s](double lon, double lat, bool record_limit) {
    PointInArea(lon, lat, s.place.XCellP, s.place.YCellP, s.place.XCell, s.place.YCell,
                s.place.CelAOldX, s.place.CelAOldY);
    AppendTracePoint(s, record_limit);
  };
  for (std::size_t k = 0; k < s.traced.PendingLon.size(); ++k) {
    c.XContPos = s.traced.PendingLon[k];
    c.YContPos = s.traced.PendingLat[k];
    TraceSegment(s.traced.PendingGridDiv, t, c, p, place);
    t.XStaPos1 = c.XContPos;
    t.YStaPos1 = c.YContPos;
  }
  s.traced.PendingLon.clear();
  s.traced.PendingLat.clear();
}

// Whether the points of the segment are left to the thread that finishes
// the outline: only when finishing threads are there to take it, and no
// hook wants to see each point as it is traced.
bool LeaveToFinisher(const OutlineParts& s) {
  return s.hooks.Finishers != nullptr && !s.hooks.OnClipPoint;
}

// Leaves the segment to the new vertex pending; the vertex is placed at
// once, which tells whether the trace leaves its first area, until it has.
void LeavePending(OutlineParts& s) {
  TracePoints& p = s.traced;
  TraceBeside* const beside = s.hooks.Beside;
  if (beside && beside->On()) {
    beside->Add(s.cont.XContPos, s.cont.YContPos);
  } else {
    if (p.PendingLon.empty()) {
      p.PendingFromLon = s.trace.XStaPos1;
      p.PendingFromLat = s.trace.YStaPos1;
      p.PendingGridDiv = s.grid.GridDiv;
      p.TracePending = TracePending;
    }
    p.PendingLon.push_back(s.cont.XContPos);
    p.PendingLat.push_back(s.cont.YContPos);
    // A long outline is traced beside the loop from here on.
    if (beside) beside->Consider(s);
  }
  // Once the trace has left its first area, a vertex's place tells nothing
  // more: the finishing thread places every point anew before it uses it.
  if (s.clip.TraceLeft) return;
  PointInArea(s.cont.XContPos, s.cont.YContPos, s.place.XCellP, s.place.YCellP, s.place.XCell,
              s.place.YCell, s.place.CelAOldX, s.place.CelAOldY);
  NotePendingVertex(s);
}

void TraceToVertex(OutlineParts& s, long line) {
  if (!OnGlobe(s.cont.XContPos, s.cont.YContPos)) {
    Warn(s.out, line, "continuation vertex lies beyond the globe and is ignored");
    return;
  }

  // Everything traced so far has been written out: the outline goes on
  // from its last vertex, located afresh.
  if (s.record.iStu2 == 0) ResumeOutline(s);

  if (LeaveToFinisher(s)) {
    LeavePending(s);
  } else {
    TracePendingVertices(s);
    TraceSegment(
        s.grid.GridDiv, s.trace, s.cont, s.points,
        [&s](double lon, double lat, bool record_limit) { PlacePoint(s, lon, lat, record_limit); });
  }

  s.trace.XStaPos1 = s.cont.XContPos;
  s.trace.YStaPos1 = s.cont.YContPos;
  s.source.Add(s.cont.XContPos, s.cont.YContPos);
}

}  // namespace

}  // namespace kav
