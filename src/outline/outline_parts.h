// What the outline handlers work on: the statements composition
// (statements/statement_parts.h), with the grid constants, the trace of the
// current outline and the values of its continuations.
#pragma once

#include "outline/outline_trace.h"
#include "statements/statement_parts.h"

namespace kav {

struct OutlineParts : StatementParts {
  OutlineParts(Console& console, FileTable& file_table) : StatementParts(console, file_table) {}

  GridConstants grid;
  OutlineTrace trace;
  ContinuationValues cont;
  ContinuationPoints points;
};

}  // namespace kav
