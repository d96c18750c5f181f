// The coordinates of one geometry as they were read, before its type is
// known: the brackets and the numbers in file order, one byte per bracket
// and eight per number.
#pragma once

#include <string>
#include <vector>

#include "import/geojson_reader.h"

namespace kav::import {

class CoordinateText {
 public:
  void Clear() {
    shape_.clear();
    numbers_.clear();
  }
  void Open() { shape_ += '['; }
  void Close() { shape_ += ']'; }
  void Number(double v) {
    shape_ += 'n';
    numbers_.push_back(v);
  }

  // Interprets the text as the coordinates of a Polygon (rings of
  // positions) or a MultiPolygon (polygons of rings). A position takes its
  // first two numbers as longitude and latitude and ignores the rest. False
  // with why set when the nesting is not that of the type, a position has
  // fewer than two numbers, or a longitude or latitude is out of range.
  bool ReadPolygons(bool multi, std::vector<PolygonRings>& out, std::string& why) const;

 private:
  std::string shape_;  // '[' ']' and 'n' for a number
  std::vector<double> numbers_;
};

}  // namespace kav::import
