// The outline being traced, kept whole until it is finished, and its
// records: an outline that stays in its first area is written as its point
// list, in pieces of at most 317 vertices as the list grows; one that
// reaches beyond is cut into its exact part in every area it reaches
// (clip/grid_ring.h), and the areas it encloses without reaching them get
// a full square.
#pragma once

#include <string>

#include "clip/clip_parts.h"
#include "lwm/lwm_parts.h"

namespace kav {

struct BandedWriting;  // clip/outline_bands.h

// A point of the grid: point units x, y in area (area_x, area_y) of cell
// (cell_x, cell_y).
struct GridPlace {
  float cell_x, cell_y, area_x, area_y, x, y;
};

// Opens the trace at the first vertex, in the block whose kind line is
// kind_cur; iStu2 counts the points of the trace.
void BeginTrace(const GridPlace& first, const std::string& kind_cur, ClipWork& c,
                TracePoints& p, RecordValues& r);
// Appends the point XCellP, YCellP, measured against the record area the
// trace began in. record_limit: a record may be closed before the point
// when the piece has grown past 317 vertices (intermediate points only).
void TracePoint(OutlineClip& s, bool record_limit);
// The same without the clip-point hook, for a trace made beside the loop.
void AppendTracePoint(OutlineFinish& s, bool record_limit);
// Notes that the vertex at XCellP, YCellP, measured like a traced point,
// ends a segment whose points are left pending: the trace leaves its
// first area if the vertex does. The points of a segment lie between its
// two vertices in both coordinates, and the point units grow (or shrink)
// with longitude (latitude) without a turn, so they leave the area only
// where a vertex does.
void NotePendingVertex(OutlineFinish& s);
// Traces the pending vertices (clip_parts.h, TracePoints), if any.
void TracePendingVertices(OutlineFinish& s);
// Empties the trace: no point, and within its first area.
void ClearTrace(ClipWork& c, TracePoints& p);
// Writes the records of the traced outline, of the kind kind_sel selects,
// and empties the trace; one that reaches beyond its first area in bands
// as banded says (clip/outline_bands.h), when given.
void WriteTracedOutline(OutlineFinish& s, int kind_sel, const BandedWriting* banded = nullptr);

}  // namespace kav
