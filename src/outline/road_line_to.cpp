#include "outline/road_line_to.h"

#include <string_view>
#include <utility>

#include "outline/continuation.h"
#include "platform/text.h"
#include "statements/complete_statement.h"
#include "statements/input_lines.h"

namespace kav {

namespace {

// Every vertex takes three blank-terminated fields; the middle one, the
// altitude, is dropped. The scan ends at the first incomplete group. The
// fields are views into line.
void SplitVertices(std::string_view line, ContinuationValues& cont, ContinuationPoints& points) {
  const std::size_t n = line.size();
  const char* const p = line.data();
  constexpr std::size_t kNone = std::string_view::npos;
  // The first blank at or behind i.
  auto blank_from = [p, n](std::size_t i) {
    while (i < n && p[i] != ' ') ++i;
    return i < n ? i : kNone;
  };
  auto blank_after = [&](std::size_t i) { return i == kNone ? kNone : blank_from(i + 1); };
  // The text behind blank from up to and including blank to.
  auto field = [line](std::size_t from, std::size_t to) {
    return from == kNone || to == kNone ? std::string_view() : line.substr(from + 1, to - from);
  };
  const std::size_t open = line.find('(');
  std::size_t a = blank_from(open == kNone ? 0 : open + 1);
  std::size_t b = blank_after(a);
  std::size_t c = blank_after(b);
  std::size_t d = blank_after(c);
  cont.nLineTo = 1;
  points.XLineTo[1] = field(a, b);
  points.YLineTo[1] = field(c, d);
  while (d != kNone) {
    a = d;
    b = blank_after(a);
    c = blank_after(b);
    d = blank_after(c);
    if (d != kNone) {
      cont.nLineTo += 1;
      points.XLineTo[cont.nLineTo] = field(a, b);
      points.YLineTo[cont.nLineTo] = field(c, d);
    }
  }
}

// No field at all between "(" and ")".
bool WithoutVertex(const std::string& line) {
  const std::size_t a = Pos(line, " ", Pos(line, "(") + 1);
  const std::size_t close = a == 0 ? 0 : Pos(line, ")", a + 1);
  return BlankAfter(line, a) == 0 || close <= a + 1;
}

// A vertex field as SplitVertices cuts it: text with no blank, TAB or
// bracket, and the blank that ends it. The continuation statement made of
// two such fields is complete, its normal form has each field followed by
// one blank, and its arguments read as the fields' numbers.
bool PlainField(std::string_view field) {
  const std::size_t n = field.size();
  const std::size_t text = n > 0 && field[n - 1] == ' ' ? n - 1 : n;
  if (text == 0) return false;
  for (std::size_t k = 0; k < text; ++k) {
    const char c = field[k];
    if (c == ' ' || c == '\t' || c == '(' || c == ')') return false;
  }
  return true;
}

// Continues the outline to vertex k of the RoadLineTo, whose statement
// ended on input line `line`.
void ContinueToLineToVertex(OutlineParts& s, long line, int k) {
  const std::string_view x = s.points.XLineTo[k];
  const std::string_view y = s.points.YLineTo[k];
  // The statement of the last vertex stays in CurLine, as it is written.
  if (k != s.cont.nLineTo && PlainField(x) && PlainField(y)) {
    ContinueWithVertex(s, line, static_cast<float>(ReadNumber(x)),
                       static_cast<float>(ReadNumber(y)));
    return;
  }
  s.lines.CurLine.assign("RoadCont( ");
  s.lines.CurLine += x;
  s.lines.CurLine += " 0 ";
  s.lines.CurLine += y;
  s.lines.CurLine += " ) ";
  CompleteStatement(s);
  ContinueOutline(s);
}

}  // namespace

void RoadLineTo(OutlineParts& s) { RoadLineToFrom(s, InputLine(s.io.files)); }

void RoadLineToFrom(OutlineParts& s, long began) {
  const std::string closing = std::move(s.context.FirstPoint);
  s.context.FirstPoint.clear();
  if (Pos(s.lines.CurLine, ")") == 0)
    CollectStatement(s, began, closing);
  else
    CompleteStatement(s);

  if (s.trace.OutlineOpen != 1 || WithoutVertex(s.lines.CurLine)) {
    s.lines.NextLine = s.lines.CurLine;
    if (s.trace.OutlineOpen == 0) {
      Warn(s.out, began, "RoadLineTo before any outline start is ignored");
    } else if (s.trace.OutlineOpen == 1) {
      Warn(s.out, began, "RoadLineTo without vertices is ignored");
    }
    s.context.InvertFlag = 0;
    return;
  }

  // The statement moves to NextLine, which holds it while the fields are
  // read; CurLine is written anew for the last vertex at the latest.
  std::swap(s.lines.NextLine, s.lines.CurLine);
  SplitVertices(s.lines.NextLine, s.cont, s.points);
  // No vertex reads further input: all are of the line read last.
  const long line = InputLine(s.io.files);
  if (s.context.InvertFlag == 1) {
    for (int k = s.cont.nLineTo - 1; k >= 1; --k) ContinueToLineToVertex(s, line, k);
    ContinueToLineToVertex(s, line, s.cont.nLineTo);
  } else {
    for (int k = 1; k <= s.cont.nLineTo; ++k) ContinueToLineToVertex(s, line, k);
  }
  s.context.InvertFlag = 0;
}

}  // namespace kav
