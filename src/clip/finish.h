// Finishing an outline: writing its records once it is traced whole.
#pragma once

#include "clip/clip_parts.h"

namespace kav {

struct BandedWriting;  // clip/outline_bands.h

// Writes the polygon list as records while more than one vertex is pending.
void WriteOpenPolygon(RecordWriter& s);
// The finisher shared by the next outline start, a RefPoint and the end of
// input: writes the records of the traced outline (clip/area_clip.h) and
// leaves the trace empty. kind_sel selects the kind line of the records.
// An outline that reaches beyond its first area may be handed to the
// finishers beside the loop (clip/finish_pool.h), which write the same
// records in the same place.
void FinishOutline(OutlineClip& s, int kind_sel);

// The flush of the pending outline, at the next outline start (kind_sel 0)
// or a RefPoint (1): its records written, its trace and source points
// dropped.
void FlushOutline(OutlineClip& s, int kind_sel);
// The finish itself, in the calling thread, its bands as banded says when
// given.
void CompleteOutline(OutlineFinish& s, int kind_sel, const BandedWriting* banded = nullptr);
// What a finished outline leaves, wherever it was finished: no point
// pending, and the kind line of the current block selected.
void LeaveFinished(RecordValues& r, BlockAttributes& b);

}  // namespace kav
