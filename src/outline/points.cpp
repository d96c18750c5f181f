#include "outline/points.h"

#include <string>
#include <vector>

#include "platform/text.h"
#include "outline/road_line_to.h"
#include "outline/start.h"
#include "statements/complete_statement.h"
#include "statements/input_lines.h"

namespace kav {

namespace {

constexpr const char* kStartHead = "     RRStart( 6 32 ";

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

std::string Join(const std::vector<std::string>& fields, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t k = from; k < to && k < fields.size(); ++k)
    out += (out.empty() ? "" : " ") + fields[k];
  return out;
}

// The point text of the list (behind position p of CurLine) ends on the
// line: the first point starts the outline, the others follow it in one
// complete RoadLineTo statement that ends on the first point again - the
// same pair of statements as for a list whose ")" stands further down.
void ConvertClosedList(OutlineParts& s, std::size_t p, long began) {
  const std::vector<std::string> points =
      Fields(Between(s.CurLine, p + 1, Pos(s.CurLine, ")", p + 1)));
  if (points.empty()) {
    Warn(s, began, "point list without points is ignored");
    return;
  }
  s.FirstPoint = Join(points, 0, 3);
  s.CurLine = kStartHead + s.FirstPoint + " )";
  CompleteStatement(s);
  StartOutline(s);
  const std::string others = Join(points, 3, points.size());
  s.CurLine = " RoadLineTo( " + others + (others.empty() ? "" : " ") + s.FirstPoint + " ) ";
  s.FirstPoint.clear();
  RoadLineToFrom(s, began);
}

}  // namespace

void PointsToOutline(OutlineParts& s) {
  const long began = InputLine(s.files);
  s.CurLine += "  ";
  // The blank that ends the point number.
  std::size_t p = Pos(s.CurLine, " ", Pos(s.CurLine, "(") + 2);
  // Only the point number on the line: the first point stands on the next.
  if (s.CurLine.size() < p + 6 && Pos(s.CurLine, ")") == 0) {
    s.NextLine = CutComment(ReadStatementLine(s.files, s.InFileName, began));
    s.CurLine += s.NextLine;
  }
  s.CurLine = kStartHead + Mid(s.CurLine, p + 1);
  // The blank behind "32".
  p = Pos(s.CurLine, " ", Pos(s.CurLine, " ", Pos(s.CurLine, "(") + 2) + 2);

  if (Pos(s.CurLine, ")") == 0) {
    s.FirstPoint = Mid(s.CurLine, p + 1);
    s.CurLine += " )";
    CompleteStatement(s);
    StartOutline(s);
    s.CurLine = " RoadLineTo( ";
    RoadLineToFrom(s, began);
  } else {
    ConvertClosedList(s, p, began);
  }
  s.CurLine.clear();
  s.PointsArmed = 0;
}

}  // namespace kav
