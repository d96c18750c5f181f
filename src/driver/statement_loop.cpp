/*
 * Drives the conversion of the input one line at a time. ReadStatements first looks at the start
 * of the file, then reads each line into s.lines.CurLine and passes it to HandleLine, which picks
 * handlers by the keywords found in it. The handlers work on the shared State and may change
 * CurLine, so the order of the tests in HandleLine is part of its behaviour. Lack of memory while
 * a line is handled becomes a RunError that names the line.
 */
#include "driver/statement_loop.h"

#include <algorithm>
#include <new>
#include <string>

#include "clip/finish_pool.h"
#include "driver/point_list_notes.h"
#include "driver/run_progress.h"
#include "platform/run_error.h"
#include "platform/text.h"
#include "outline/continuation.h"
#include "outline/points.h"
#include "outline/road_line_to.h"
#include "outline/start.h"
#include "statements/kinds.h"
#include "statements/input_lines.h"
#include "statements/refpoint.h"
#include "platform/work_files.h"

namespace kav {

Handlers DefaultHandlers() {
  return Handlers{[](State& s) { CoastComment(s.lines.CurLine, s.context); },
                  [](State& s) { KindComment(s.lines.CurLine, s.context); },
                  ReadRefPoint,
                  StartOutline,
                  PointsToOutline,
                  RewriteStart,
                  ContinueOutline,
                  RoadLineTo};
}

void HandleLine(State& s, const Handlers& h) {
  const std::size_t semicolon = Pos(s.lines.CurLine, ";");
  // The words are looked for in the line as it stands after each handler,
  // case aside, without a lower-case copy: a line may be very long.
  struct {
    // A reference to the state and not a copy of the line, so that each test sees what the
    // handlers before it left in CurLine.
    const State& s;
    bool Has(std::string_view word) const { return HasKeyword(s.lines.CurLine, word); }
  } line{s};
  auto call = [&](const std::function<void(State&)>& handler) { handler(s); };
  auto start = [&](const std::function<void(State&)>& handler) {
    handler(s);
    // Counts an outline only if one is open once the handler returns.
    if (s.trace.OutlineOpen == 1) ++s.OutlineStarts;
  };

  // Tested before the comment is cut off, so the word also counts inside a comment.
  if (line.Has("coastline")) call(h.coast_comment);
  // Pos counts from 1, so 1 means that the whole line is a comment; no statement is looked for in
  // it.
  if (semicolon == 1) {
    if (NamesOutlineKind(s.lines.CurLine)) call(h.kind_comment);
    if (line.Has("road") || line.Has("poly")) call(h.coast_comment);
    return;
  }
  if (semicolon > 1) {
    NoteIndentedKindComment(s, s.lines.CurLine, semicolon);
    // Keeps the text before the semicolon: found at position 9, it leaves 8 characters.
    s.lines.CurLine.resize(semicolon - 1);
  }
  // These tests are no either-or chain: a line holding several keywords runs several handlers, in
  // this order.
  if (line.Has("refpoint")) call(h.ref_point);
  if (line.Has("rrstart")) start(h.rr_start);
  if (line.Has("point")) {
    if (s.context.PointsArmed == 1 && !line.Has("refpoint"))
      start(h.points);
    else
      NoteUnconvertedPointList(s);
  }
  if (line.Has("roadstart")) start(h.rewrite_start);
  if (line.Has("riverstart")) start(h.rewrite_start);
  if (line.Has("roadmoveto")) start(h.rewrite_start);
  // Ends the line here, so the continuation and line-to handlers below do not see it; the start
  // handlers above have had their turn.
  if (line.Has("areamx")) return;
  if (line.Has("roadcont")) call(h.cont);
  if (line.Has("rivercont")) call(h.cont);
  if (line.Has("roadlineto")) call(h.road_line_to);
}

void ReadStatements(State& s, const Handlers& h) {
  s.source.Kept = static_cast<bool>(s.hooks.OnOutlineFinished);
  // Must come before the first ReadLine, since it examines and may skip bytes still in the buffer.
  LookAtInputStart(s);
  try {
    while (!s.io.files.AtEnd(kInputFile)) {
      s.io.files.ReadLine(kInputFile, s.lines.CurLine);
      // Lines that end with CR alone make the whole input one line.
      if (InputLine(s.io.files) == 1 && !s.io.files.LastLineHadLf(kInputFile) &&
          s.lines.CurLine.find('\r') != std::string::npos && s.io.files.AtEnd(kInputFile))
        Warn(s.out, 1,
             "the input has no LF line end at all, so it is read as one line (a CR alone "
             "ends no line); save it with LF or CR LF line ends");
      HandleLine(s, h);
      if (s.hooks.Finishers) s.hooks.Finishers->PassOnLargeLoopLog();
      if (s.Progress) s.Progress->Tick(s);
    }
  } catch (const std::bad_alloc&) {
    // The line, or the outline it belongs to, needs more memory than there is.
    throw RunError(InputWhere(s.io.files, s.out.InFileName, InputLine(s.io.files)) +
                   ": out of memory while reading and converting this line");
  }
}

void LookAtInputStart(State& s) {
  std::string_view head = s.io.files.Buffered(kInputFile);
  // A UTF-8 byte-order mark is no text of the first line.
  if (head.substr(0, 3) == "\xEF\xBB\xBF") {
    // Left in place, the mark would move a semicolon in the first column to position 4, and the
    // first line would no longer count as a comment line.
    s.io.files.Consume(kInputFile, 3, 0);
    // Fetched again, as the buffered bytes now begin after the mark.
    head = s.io.files.Buffered(kInputFile);
  }
  if (LooksLikeUtf16(head))
    Warn(s.out, 1,
         "the input looks like UTF-16 text (a NUL in every second byte), in which no statement "
         "is found; save it as 8-bit text (UTF-8 or ANSI)");
}

bool LooksLikeUtf16(std::string_view head) {
  if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF") return true;
  // The first few hundred characters tell.
  const std::size_t n = std::min<std::size_t>(head.size(), 1024) & ~std::size_t{1};
  // Fewer than two whole 16-bit units are too little to judge by.
  if (n < 4) return false;
  bool nul[2] = {true, true}, text[2] = {false, false};
  for (std::size_t i = 0; i < n; ++i) {
    // The index's lowest bit separates even from odd bytes. "AB" as 41 00 42 00 leaves nul[1] and
    // text[0] true, which is the low-byte-first order.
    nul[i & 1] = nul[i & 1] && head[i] == '\0';
    text[i & 1] = text[i & 1] || head[i] != '\0';
  }
  // Text is required in the other half, so a run of nothing but NULs is not taken for UTF-16. A
  // single non-NUL byte in both halves also makes the answer false.
  return (nul[1] && text[0]) || (nul[0] && text[1]);
}

}  // namespace kav
