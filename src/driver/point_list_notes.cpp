/*
 * Remembers the input lines of the first unconverted Points statement and the first indented kind
 * comment, and turns them into warnings at the end of the run. Both are kept in s.PointLists,
 * where 0 means none noted yet, so they must be noted while the input is being read. Once a record
 * was written, the final check says nothing.
 */
#include "driver/point_list_notes.h"

#include "platform/text.h"
#include "statements/input_lines.h"
#include "statements/kinds.h"

namespace kav {

namespace {

// Whether the statement keyword of line, the text before its first "(",
// is "points"; a longer text before it is no keyword.
bool IsPointsStatement(std::string_view line) {
  const std::size_t open = line.find('(');
  if (open == std::string_view::npos || open > 64) return false;
  std::string_view keyword = line.substr(0, open);
  const std::size_t first = keyword.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  // In "  Points (" the first non-blank is at 2 and the last at 7, so 6 characters are kept.
  keyword = keyword.substr(first, keyword.find_last_not_of(" \t") + 1 - first);
  return Lower(keyword) == "points";
}

}  // namespace

void NoteUnconvertedPointList(State& s) {
  if (s.PointLists.first_unconverted != 0 || !IsPointsStatement(s.lines.CurLine)) return;
  s.PointLists.first_unconverted = InputLine(s.io.files);
}

void NoteIndentedKindComment(State& s, std::string_view line, std::size_t semicolon) {
  // The position counts from 1: in "  ; poly" semicolon is 3 and the index of the first non-blank
  // is 2. Below 2 no blank can stand before it.
  if (s.PointLists.indented_kind != 0 || semicolon < 2) return;
  if (line.find_first_not_of(" \t") != semicolon - 1) return;
  if (NamesOutlineKind(line.substr(semicolon - 1)))
    s.PointLists.indented_kind = InputLine(s.io.files);
}

void WarnWhenNoPointListConverted(State& s) {
  if (s.assembly.lists.RecordsWritten > 0 || s.PointLists.first_unconverted == 0) return;
  Warn(s.out, s.PointLists.first_unconverted,
       "no polygon record written: a point list is converted only behind a kind comment, and "
       "this one, the first, has none; a kind comment is a comment line that names poly, "
       "water, lake or island, such as \"; poly water\", with its \";\" in the first column");
  if (s.PointLists.indented_kind != 0)
    Warn(s.out, s.PointLists.indented_kind,
         "this comment names a kind but is indented: a kind comment counts only in the first "
         "column");
}

}  // namespace kav
