#include "outline/road_line_to.h"

#include "platform/text.h"
#include "outline/continuation.h"
#include "statements/complete_statement.h"
#include "statements/input_lines.h"

namespace kav {

namespace {

// Reads the lines up to the one with ")", comments cut, and puts the
// closing text in front of the ")".
void Collect(StatementParts& s, long began, const std::string& closing) {
  do {
    ReadStatementText(s.io.files, s.out.InFileName, began, s.lines.NextLine);
    AppendJoinedLine(s.lines.CurLine, s.lines.NextLine);
  } while (Pos(s.lines.NextLine, ")") == 0);
  CompleteStatement(s);
  const std::size_t close = Pos(s.lines.CurLine, ")");
  s.lines.CurLine.resize(close - 1);
  s.lines.CurLine += closing;
  s.lines.CurLine += " ) ";
}

// Every vertex takes three blank-terminated fields; the middle one, the
// altitude, is dropped. The scan ends at the first incomplete group.
void SplitVertices(const std::string& line, ContinuationValues& cont, ContinuationPoints& points) {
  std::size_t a = Pos(line, " ", Pos(line, "(") + 1);
  std::size_t b = BlankAfter(line, a);
  std::size_t c = BlankAfter(line, b);
  std::size_t d = BlankAfter(line, c);
  cont.nLineTo = 1;
  points.XLineTo[1] = BetweenView(line, a + 1, b + 1);
  points.YLineTo[1] = BetweenView(line, c + 1, d + 1);
  while (d > 0) {
    a = d;
    b = BlankAfter(line, a);
    c = BlankAfter(line, b);
    d = BlankAfter(line, c);
    if (d > 0) {
      cont.nLineTo += 1;
      points.XLineTo[cont.nLineTo] = BetweenView(line, a + 1, b + 1);
      points.YLineTo[cont.nLineTo] = BetweenView(line, c + 1, d + 1);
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
bool PlainField(const std::string& field) {
  const std::size_t n = field.size();
  const std::size_t text = n > 0 && field[n - 1] == ' ' ? n - 1 : n;
  if (text == 0) return false;
  for (std::size_t k = 0; k < text; ++k) {
    const char c = field[k];
    if (c == ' ' || c == '\t' || c == '(' || c == ')') return false;
  }
  return true;
}

// Continues the outline to vertex k of the RoadLineTo.
void ContinueToLineToVertex(OutlineParts& s, int k) {
  const std::string& x = s.points.XLineTo[k];
  const std::string& y = s.points.YLineTo[k];
  // The statement of the last vertex stays in CurLine, as it is written.
  if (k != s.cont.nLineTo && PlainField(x) && PlainField(y)) {
    ContinueWithVertex(s, static_cast<float>(ReadNumber(x)), static_cast<float>(ReadNumber(y)));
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
  const std::string closing = s.context.FirstPoint;
  s.context.FirstPoint.clear();
  if (Pos(s.lines.CurLine, ")") == 0) Collect(s, began, closing);
  CompleteStatement(s);
  s.lines.NextLine = s.lines.CurLine;

  if (s.trace.OutlineOpen != 1 || WithoutVertex(s.lines.NextLine)) {
    if (s.trace.OutlineOpen == 0) {
      Warn(s.out, began, "RoadLineTo before any outline start is ignored");
    } else if (s.trace.OutlineOpen == 1) {
      Warn(s.out, began, "RoadLineTo without vertices is ignored");
    }
    s.context.InvertFlag = 0;
    return;
  }

  SplitVertices(s.lines.NextLine, s.cont, s.points);
  if (s.context.InvertFlag == 1) {
    for (int k = s.cont.nLineTo - 1; k >= 1; --k) ContinueToLineToVertex(s, k);
    ContinueToLineToVertex(s, s.cont.nLineTo);
  } else {
    for (int k = 1; k <= s.cont.nLineTo; ++k) ContinueToLineToVertex(s, k);
  }
  s.context.InvertFlag = 0;
}

}  // namespace kav
