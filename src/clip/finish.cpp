/*
 * Brings a traced outline to its records, through the finisher pool if that takes it and otherwise
 * in the calling thread; both ways end in LeaveFinished.
 */
#include "clip/finish.h"

#include <string>

#include "clip/area_clip.h"
#include "clip/finish_pool.h"
#include "clip/trace_beside.h"
#include "lwm/polygon_record.h"

namespace kav {

void WriteOpenPolygon(RecordWriter& s) {
  while (s.record.iStu2 > 1) {
    WritePolygonHead(s);
    WritePolygonBody(s);
  }
}

void FinishOutline(OutlineClip& s, int kind_sel) {
  // What was traced beside the loop comes back first.
  if (s.hooks.Beside) s.hooks.Beside->End(s);
  if (s.hooks.OnOutlineFinished && !s.source.OutlineLon.empty()) {
    // The hook sees the outline traced whole.
    TracePendingVertices(s);
    s.hooks.OnOutlineFinished(s, kind_sel);
  }
  // On true the pool has queued or already written the outline and reset the state, so completing
  // it here too would be wrong.
  if (s.hooks.Finishers && s.hooks.Finishers->Take(s, kind_sel)) return;
  CompleteOutline(s, kind_sel);
}

void FlushOutline(OutlineClip& s, int kind_sel) {
  FinishOutline(s, kind_sel);
  // Cleared only after finishing, because the hook in FinishOutline is given these vertices.
  s.source.OutlineLon.clear();
  s.source.OutlineLat.clear();
}

void CompleteOutline(OutlineFinish& s, int kind_sel, const BandedWriting* banded) {
  WriteTracedOutline(s, kind_sel, banded);
  LeaveFinished(s.record, s.block);
}

void LeaveFinished(RecordValues& r, BlockAttributes& b) {
  r.iStu2 = 0;
  b.KindSel = 0;
}

}  // namespace kav
