// What the writer of a TEMP.TMP line expects of it, so that the notes of
// the file (lwm/temp_index.h) need not classify every line.
#pragma once

namespace kav {

// What the writer of a TEMP.TMP line expects of it.
enum class TempLine {
  kPlain,      // empty, or a fixed word and numbers: no marker word can be in it
  kNone,       // no marker word
  kCellStart,  // the cell start marker alone
  kDatamark,   // the datamark marker alone
  kCellId,     // the cell identifier marker alone
  kDraw,       // a record head's draw line: its fixed start and numbers, so
               // the draw marker alone
  kKind,       // the kind line right after a draw line
};

}  // namespace kav
