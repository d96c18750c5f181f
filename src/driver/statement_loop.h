// The statement loop: reads the SCASM file line by line, cuts comments and
// hands each line by keyword to the statement handlers.
#pragma once

#include <functional>
#include <string_view>

#include "driver/state.h"

namespace kav {

// The handlers the table of statements calls; tests may replace them.
struct Handlers {
  std::function<void(State&)> coast_comment;
  std::function<void(State&)> kind_comment;
  std::function<void(State&)> ref_point;
  std::function<void(State&)> rr_start;
  std::function<void(State&)> points;
  std::function<void(State&)> rewrite_start;
  std::function<void(State&)> cont;
  std::function<void(State&)> road_line_to;
};

// The handlers of the tool.
Handlers DefaultHandlers();

// Runs the table of statements on CurLine, as read from the input.
void HandleLine(State& s, const Handlers& h);
// Handles every input line, from the first.
void ReadStatements(State& s, const Handlers& h);
// At the start of the input: skips a UTF-8 byte-order mark, and warns when
// the input looks like UTF-16 text.
void LookAtInputStart(State& s);
// Whether the first bytes of a file look like UTF-16 text: a byte-order
// mark of it, or a NUL in every second byte.
bool LooksLikeUtf16(std::string_view head);

}  // namespace kav
