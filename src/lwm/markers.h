// Recognising the lines of the temporary files and reading their fields.
//
// Four marker words make a line a cell start line ("vtpstartcellid"), a
// datamark line ("datamark"), a draw line ("lwmdataareadrawpolygons") or a
// cell identifier line ("lwmcellid"), wherever the word stands and in any
// case. Every line the tool writes itself holds at most the marker of its
// kind; the one line it copies from the input is the kind line, and that
// always stands right after its record's draw line. So the line after a
// draw line is never taken for a marker, whatever words it holds: a kind
// comment that mentions a datamark or a cell id cannot cut its cell short.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "lwm/whole_number.h"

namespace kav {

struct LineMarks {
  bool cell_start = false;
  bool datamark = false;
  bool draw = false;
  bool cell_id = false;
};

// Classifies the lines of one file, which must be fed in file order.
class MarkerReader {
 public:
  LineMarks Classify(std::string_view line);
  // Whether the next line is taken as the kind line of a record.
  bool AfterDraw() const { return after_draw_; }
  // Takes a line known to hold no marker word, as Classify would.
  void Plain() { after_draw_ = false; }
  // Takes a line known to hold the draw marker alone, as Classify would.
  void DrawLine() { after_draw_ = !after_draw_; }

 private:
  bool after_draw_ = false;
};

// Column and row named by a cell start line: the numbers after its first
// and after its second comma.
double CellStartColumn(std::string_view line);
double CellStartRow(std::string_view line);
// Area column and row named by a draw line: the number after its third
// comma, and the number in the four characters after its fourth comma.
double DrawAreaColumn(std::string_view line);
double DrawAreaRow(std::string_view line);

// A cell or area given by two numbers read from a line, as a lookup key;
// empty when the numbers are not both whole 16-bit values, so that they
// cannot equal any entry of a cell or area list.
std::optional<std::int32_t> ReadPairKey(double x, double y);
// The same test, giving the two values.
bool ReadWholePair(double x, double y, std::int16_t& x16, std::int16_t& y16);

}  // namespace kav
