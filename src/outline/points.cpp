#include "outline/points.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "outline/road_line_to.h"
#include "outline/start.h"
#include "statements/complete_statement.h"
#include "statements/input_lines.h"

namespace kav {

namespace {

constexpr const char* kStartHead = "     RRStart( 6 32 ";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Appends the fields of text, which ends with a blank or ends the list.
void AddFields(std::string_view text, std::vector<std::string>& fields) {
  std::string field;
  for (char c : text) {
    if (IsBlank(c)) {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  if (!field.empty()) fields.push_back(field);
}

// The point text of a list: the text behind its point number, in two
// pieces, so that a long line is never copied: the rest of the Points
// line, or a few bytes of it and the line joined to it. Either piece ends
// with a blank, or it ends the text.
struct PointText {
  std::string_view first, second;

  // The text up to its first ")"; the whole text when it has none.
  PointText UpToClose() const {
    const std::size_t close = first.find(')');
    if (close != std::string_view::npos) return {first.substr(0, close), {}};
    return {first, second.substr(0, second.find(')'))};
  }
  bool HasClose() const {
    return first.find(')') != std::string_view::npos ||
           second.find(')') != std::string_view::npos;
  }
  std::vector<std::string> Fields() const {
    std::vector<std::string> fields;
    AddFields(first, fields);
    AddFields(second, fields);
    return fields;
  }
  // The text in the normal form of statement arguments: a list of
  // megabytes of blanks is kept in a few bytes.
  std::string ClosedUp() const {
    std::string out;
    AppendClosedUp(out, first);
    AppendClosedUp(out, second);
    return out;
  }
};

std::string Join(const std::vector<std::string>& fields, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t k = from; k < to && k < fields.size(); ++k)
    out += (out.empty() ? "" : " ") + fields[k];
  return out;
}

// The point text of the list ends on the line: the first point starts the
// outline, the others follow it in one complete RoadLineTo statement that
// ends on the first point again - the same pair of statements as for a
// list whose ")" stands further down.
void ConvertClosedList(OutlineParts& s, const PointText& text, long began) {
  const std::vector<std::string> points = text.UpToClose().Fields();
  if (points.empty()) {
    Warn(s.out, began, "point list without points is ignored");
    return;
  }
  s.context.FirstPoint = Join(points, 0, 3);
  s.lines.CurLine = kStartHead + s.context.FirstPoint + " )";
  CompleteStatement(s);
  StartOutline(s);
  const std::string others = Join(points, 3, points.size());
  s.lines.CurLine =
      " RoadLineTo( " + others + (others.empty() ? "" : " ") + s.context.FirstPoint + " ) ";
  s.context.FirstPoint.clear();
  RoadLineToFrom(s, began);
}

}  // namespace

void PointsToOutline(OutlineParts& s) {
  const long began = InputLine(s.io.files);
  // The line is read as if two blanks closed it, which end the point
  // number, without appending them: a long line is not copied.
  const std::string_view line = s.lines.CurLine;
  const std::size_t n = line.size();
  const std::size_t from = Pos(line, "(") + 2;
  // The blank that ends the point number.
  std::size_t p = Pos(line, " ", from);
  if (p == 0) p = std::max(from, n + 1);
  const std::string_view closing_blanks = std::string_view("  ").substr(p > n ? p - n : 0);
  PointText text{line.substr(std::min(p, n)), closing_blanks};
  std::string head;
  // Only the point number on the line: the first point stands on the next,
  // read into NextLine, and the few bytes of the line behind the number
  // come first.
  if (n + 2 < p + 6 && Pos(line, ")") == 0) {
    head.assign(text.first);
    head.append(text.second);
    ReadStatementText(s.io.files, s.out.InFileName, began, s.lines.NextLine);
    text = {head, s.lines.NextLine};
  }

  if (!text.HasClose()) {
    // The statements read the text in normal form, in which it is short
    // however many blanks the list holds.
    s.context.FirstPoint = text.ClosedUp();
    // Written in place: CurLine keeps the room the last list took.
    s.lines.CurLine.assign(kStartHead);
    s.lines.CurLine += s.context.FirstPoint;
    s.lines.CurLine += " )";
    CompleteStatement(s);
    StartOutline(s);
    s.lines.CurLine = " RoadLineTo( ";
    RoadLineToFrom(s, began);
  } else {
    ConvertClosedList(s, text, began);
  }
  s.lines.CurLine.clear();
  s.context.PointsArmed = 0;
}

}  // namespace kav
