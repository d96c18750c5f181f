// What the clipping of an outline works on. A finisher beside the statement
// loop (clip/finish_pool.h) holds an OutlineFinish of its own: the traced
// outline and what its records are written from, with no console, file
// table or hook of the run, so that it cannot reach them. The loop traces
// and finishes outlines on an OutlineClip, which adds the outline's source
// vertices and the hooks.
#pragma once

#include "clip/clip_work.h"
#include "lwm/record_writer.h"

namespace kav {

struct OutlineFinish : RecordWriter {
  ClipWork clip;
  TracePoints traced;
};

struct OutlineClip : OutlineFinish {
  OutlineSource source;
  FinishHooks hooks;
};

}  // namespace kav
