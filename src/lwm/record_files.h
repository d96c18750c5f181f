// What the records are written into: the numbered files and the console,
// with the cell book and the templates whose lines close and list the
// cells. Whoever writes records directly holds them: the statement loop,
// the writing thread of the finishers (clip/finish_pool.h) and the final
// assembly. A finisher of an outline has none of them. The threads that
// help with the writing are started through threads, once for the run.
#pragma once

#include <atomic>

#include "lwm/cell_book.h"
#include "lwm/templates_part.h"
#include "lwm/thread_starts.h"
#include "platform/console.h"
#include "platform/files.h"

namespace kav {

struct RecordFiles {
  RecordFiles(Console& console, FileTable& file_table)
      : con(console), files(file_table), threads(console) {}

  CellBook book;
  Templates tpl;
  Console& con;
  FileTable& files;
  ThreadStarts threads;  // every thread the run starts
  // When set, counts the polygon records written into TEMP.TMP, also by
  // the writing thread of the finishers (clip/finish_pool.h).
  std::atomic<long>* RecordTally = nullptr;
};

}  // namespace kav
