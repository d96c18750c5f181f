// The outline being traced, kept whole until it is finished, and its
// records: an outline that stays in its first area is written as its point
// list, in pieces of at most 317 vertices as the list grows; one that
// reaches beyond is cut into its exact part in every area it reaches
// (clip/grid_ring.h), and the areas it encloses without reaching them get
// a full square.
#pragma once

#include "clip/clip_work.h"
#include "driver/state.h"
#include "lwm/templates_part.h"
#include "outline/outline_trace.h"
#include "statements/statement_context.h"

namespace kav {

// Opens the trace at the first vertex: XCellP, YCellP in the record area
// CelAOldX, CelAOldY of cell XCell, YCell, in the block of KindCur; iStu2
// counts the points of the trace.
void BeginTrace(const OutlineTrace& t, const StatementContext& context, ClipWork& c,
                TracePoints& p, RecordValues& r);
// Appends the point XCellP, YCellP, measured against the record area the
// trace began in. record_limit: a record may be closed before the point
// when the piece has grown past 317 vertices (intermediate points only).
void TracePoint(State& s, bool record_limit);
// Writes the records of the traced outline, of the kind kind_sel selects,
// and empties the trace.
void WriteTracedOutline(State& s, int kind_sel);

}  // namespace kav
