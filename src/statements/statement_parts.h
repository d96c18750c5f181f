// What the statement handlers work on: the lines being handled and what the
// statements read so far say, the outline being clipped, which a RefPoint
// finishes (clip/outline_finish.h), and the files and console the input is
// read from and the records are written into.
#pragma once

#include "clip/outline_finish.h"
#include "lwm/record_files.h"
#include "statements/statement_context.h"

namespace kav {

struct StatementParts : OutlineClip, RecordFiles {
  StatementParts(Console& console, FileTable& file_table) : RecordFiles(console, file_table) {}

  StatementLines lines;
  StatementContext context;
  RefPointValues ref;
};

}  // namespace kav
