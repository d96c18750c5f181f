// The parts of the conversion state that the clipping of one outline owns:
// where its trace began and its points in global point units
// (clip/grid_ring.h), the outline's vertices as the input gives them, and
// the hooks and finishers of the run that see an outline finished; and the
// compositions the clipping works on. A finisher beside the statement loop
// (clip/finish_pool.h) holds an OutlineFinish of its own: the traced
// outline and what its records are written from, with no console, file
// table or hook of the run, so that it cannot reach them. The loop traces
// and finishes outlines on an OutlineClip, which adds the outline's source
// vertices and the hooks; with finishers beside it, it leaves the points
// between an outline's vertices for the thread that finishes it to trace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "clip/grid_ring.h"
#include "lwm/lwm_parts.h"

namespace kav {

class FinishPool;
class TraceBeside;
struct OutlineClip;
struct OutlineFinish;

struct ClipWork {
  // The input line of the outline's start statement, for warnings and viewers.
  long OutlineLine = 0;
  std::int64_t TraceCol = 0, TraceRow = 0;  // global column and row of the area the trace began in
  int TraceLeft = 0;         // 1 once a point of the trace lies beyond that area
  std::string TraceKindCur;  // kind line of the block the outline is traced in
  // Whether the areas an outline encloses without touching them are filled;
  // off only for a harness that compares with what the clipping alone
  // writes (it is set for the run, never by a statement).
  bool FillEnclosed = true;
};

struct TracePoints {
  std::vector<std::int64_t> TraceX, TraceY;  // points of the current outline, global point units
  // For each point, whether a record may be closed before it as the list grows.
  std::vector<std::uint8_t> TraceLimited;
  // Vertices of the outline whose points are not traced yet: the loop
  // leaves densifying and tracing them to the thread that finishes the
  // outline. Each is traced from the vertex before it, the first from
  // PendingFromLon, PendingFromLat, on the fine grid of PendingGridDiv
  // divisions (all the densifying reads of the grid), by TracePending
  // (clip/area_clip.h, TracePendingVertices).
  std::vector<double> PendingLon, PendingLat;
  double PendingFromLon = 0, PendingFromLat = 0;
  float PendingGridDiv = 0;
  void (*TracePending)(OutlineFinish&) = nullptr;
  // Not part of the trace: room the cutting of the outline (clip/grid_ring.h)
  // reuses from outline to outline, kept here because whoever finishes
  // outlines keeps their trace; a finisher beside the loop puts its own in
  // for the outlines it finishes.
  mutable PartsRoom CutRoom;
};

struct OutlineSource {
  std::vector<double> OutlineLon, OutlineLat;  // vertices of the outline in degrees
  // Whether Add keeps them: a run keeps them only for a hook that sees the
  // finished outline, as growing the lists of a long outline touches fresh
  // memory for nothing else.
  bool Kept = true;
  void Add(double lon, double lat) {
    if (!Kept) return;
    OutlineLon.push_back(lon);
    OutlineLat.push_back(lat);
  }
};

struct FinishHooks {
  // Called in the statement loop for every outline that has vertices,
  // before its records are written, with the kind selection its records
  // take (lwm/lwm_parts.h, KindLineFor); lets a viewer collect the
  // source outlines.
  std::function<void(const OutlineClip&, int kind_sel)> OnOutlineFinished;
  // Called for every point the tracing hands to the clipping; lets a test
  // harness bound the work it spends on one input.
  std::function<void(const OutlineClip&)> OnClipPoint;
  // The finishers working beside the statement loop, when there are any.
  FinishPool* Finishers = nullptr;
  // The thread that traces a long outline's pending vertices while the
  // loop reads them (clip/trace_beside.h), when there are finishers.
  TraceBeside* Beside = nullptr;
};

struct OutlineFinish : RecordWriter {
  ClipWork clip;
  TracePoints traced;
};

struct OutlineClip : OutlineFinish {
  OutlineSource source;
  FinishHooks hooks;
};

}  // namespace kav
