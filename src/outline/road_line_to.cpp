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
// altitude, is dropped. The fields are views into the statement text,
// given from its first "(" on: the first vertex even when its group is
// incomplete, the others up to the first incomplete group.
class VertexGroups {
 public:
  explicit VertexGroups(std::string_view line) : line_(line) {
    const std::size_t open = line.find('(');
    d_ = BlankFrom(open == kNone ? 0 : open + 1);
  }
  bool Next(std::string_view* x, std::string_view* y) {
    if (d_ == kNone && !first_) return false;
    const std::size_t a = d_;
    const std::size_t b = BlankAfter(a);
    const std::size_t c = BlankAfter(b);
    d_ = BlankAfter(c);
    if (d_ == kNone && !first_) return false;
    first_ = false;
    *x = Field(a, b);
    *y = Field(c, d_);
    return true;
  }
  // Whether the group cut last ends with its blank: only the first one is
  // cut without it.
  bool Complete() const { return d_ != kNone; }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;
  // The first blank at or behind i.
  std::size_t BlankFrom(std::size_t i) const {
    const std::size_t n = line_.size();
    const char* const p = line_.data();
    while (i < n && p[i] != ' ') ++i;
    return i < n ? i : kNone;
  }
  std::size_t BlankAfter(std::size_t i) const { return i == kNone ? kNone : BlankFrom(i + 1); }
  // The text behind blank from up to and including blank to.
  std::string_view Field(std::size_t from, std::size_t to) const {
    return from == kNone || to == kNone ? std::string_view() : line_.substr(from + 1, to - from);
  }

  std::string_view line_;
  std::size_t d_;
  bool first_ = true;
};

// All vertex fields of a RoadLineTo, kept for the inverted order.
void SplitVertices(std::string_view line, ContinuationValues& cont, ContinuationPoints& points) {
  VertexGroups groups(line);
  cont.nLineTo = 0;
  std::string_view x, y;
  while (groups.Next(&x, &y)) {
    cont.nLineTo += 1;
    points.XLineTo[cont.nLineTo] = x;
    points.YLineTo[cont.nLineTo] = y;
  }
}

// No field at all between "(" and ")".
bool WithoutVertex(const std::string& line) {
  const std::size_t a = Pos(line, " ", Pos(line, "(") + 1);
  if (BlankAfter(line, a) == 0) return true;
  // The first ")" behind that blank stands right behind it, or there is
  // none; the last ")" of the line tells the latter without a search
  // through all the fields.
  const std::size_t last_close = line.rfind(')');
  return (a < line.size() && line[a] == ')') || last_close == std::string::npos || last_close < a;
}

// A field without the blank that ends it.
std::string_view FieldText(std::string_view field) {
  return field.ends_with(' ') ? field.substr(0, field.size() - 1) : field;
}

// The vertex of fields x and y when both are short decimals, which most
// are: they are plain and read in one pass.
bool ShortDecimalVertex(std::string_view x, std::string_view y, float* vx, float* vy) {
  double dx, dy;
  if (!ReadShortDecimal(FieldText(x), &dx) || !ReadShortDecimal(FieldText(y), &dy)) return false;
  *vx = static_cast<float>(dx);
  *vy = static_cast<float>(dy);
  return true;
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

// A RoadLineTo collected from many lines is traced while it is collected,
// as far as that shows in nothing but the trace: vertex by vertex from the
// first, up to the first that is not a short decimal pair or that
// ContinueQuietly leaves, never the last one. What it has traced is taken
// out of the statement, which stays short; the rest is traced as usual
// once the statement is complete.
struct EarlyTrace {
  int traced = 0;        // vertices traced
  bool stopped = false;  // the rest waits for the statement to be complete

  // Whether the statement may be traced early: traced in the order
  // written, onto an open outline.
  static bool Fits(const OutlineParts& s) {
    return s.trace.OutlineOpen == 1 && s.context.InvertFlag != 1;
  }

  // Traces the groups of line that a complete group follows and takes them
  // out of it.
  void Take(OutlineParts& s, std::string& line) {
    if (stopped) return;
    VertexGroups groups(line);
    std::string_view x, y, next_x, next_y;
    if (!groups.Next(&x, &y) || !groups.Complete()) return;
    const std::size_t from = static_cast<std::size_t>(x.data() - line.data());
    std::size_t to = from;
    while (groups.Next(&next_x, &next_y)) {
      float vx, vy;
      if (!ShortDecimalVertex(x, y, &vx, &vy) || !ContinueQuietly(s, vx, vy)) {
        stopped = true;
        break;
      }
      ++traced;
      to = static_cast<std::size_t>(next_x.data() - line.data());
      x = next_x;
      y = next_y;
    }
    line.erase(from, to - from);
  }
};

// Continues the outline through the continuation statement of the fields
// x and y, which stays in CurLine.
void ContinueWithStatement(OutlineParts& s, std::string_view x, std::string_view y) {
  s.lines.CurLine.assign("RoadCont( ");
  s.lines.CurLine += x;
  s.lines.CurLine += " 0 ";
  s.lines.CurLine += y;
  s.lines.CurLine += " ) ";
  CompleteStatement(s);
  ContinueOutline(s);
}

// Continues the outline to the vertex of the fields x and y of a RoadLineTo
// whose statement ended on input line `line`; last is its last vertex.
void ContinueToVertex(OutlineParts& s, long line, std::string_view x, std::string_view y,
                      bool last) {
  // The statement of the last vertex stays in CurLine, as it is written.
  if (last) {
    ContinueWithStatement(s, x, y);
    return;
  }
  if (float vx, vy; ShortDecimalVertex(x, y, &vx, &vy)) {
    ContinueWithVertex(s, line, vx, vy);
    return;
  }
  if (PlainField(x) && PlainField(y)) {
    ContinueWithVertex(s, line, static_cast<float>(ReadNumber(x)),
                       static_cast<float>(ReadNumber(y)));
    return;
  }
  ContinueWithStatement(s, x, y);
}

}  // namespace

void RoadLineTo(OutlineParts& s) { RoadLineToFrom(s, InputLine(s.io.files)); }

void RoadLineToFrom(OutlineParts& s, long began) {
  const std::string closing = std::move(s.context.FirstPoint);
  s.context.FirstPoint.clear();
  EarlyTrace early;
  if (Pos(s.lines.CurLine, ")") != 0)
    CompleteStatement(s);
  else if (EarlyTrace::Fits(s))
    CollectStatement(s, began, closing, [&](std::string& line) { early.Take(s, line); });
  else
    CollectStatement(s, began, closing);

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
  // No vertex reads further input: all are of the line read last.
  const long line = InputLine(s.io.files);
  if (s.context.InvertFlag == 1) {
    SplitVertices(s.lines.NextLine, s.cont, s.points);
    ContinuationPoints& p = s.points;
    const int n = s.cont.nLineTo;
    for (int k = n - 1; k >= 1; --k) ContinueToVertex(s, line, p.XLineTo[k], p.YLineTo[k], false);
    ContinueToVertex(s, line, p.XLineTo[n], p.YLineTo[n], true);
  } else {
    // Each vertex as its group is cut, one group behind: the last one is
    // known when no group follows.
    VertexGroups groups(s.lines.NextLine);
    std::string_view x, y, next_x, next_y;
    groups.Next(&x, &y);
    s.cont.nLineTo = early.traced + 1;
    while (groups.Next(&next_x, &next_y)) {
      ContinueToVertex(s, line, x, y, false);
      x = next_x;
      y = next_y;
      s.cont.nLineTo += 1;
    }
    ContinueToVertex(s, line, x, y, true);
  }
  s.context.InvertFlag = 0;
}

}  // namespace kav
