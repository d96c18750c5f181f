#include "assembly/markers.h"

#include <cmath>
#include <string>

#include "driver/text.h"

namespace kav {

LineMarks MarkerReader::Classify(std::string_view line) {
  LineMarks m;
  if (after_draw_) {
    // The kind line of a record.
    after_draw_ = false;
    return m;
  }
  m.cell_start = HasKeyword(line, "vtpstartcellid");
  m.datamark = HasKeyword(line, "datamark");
  m.draw = HasKeyword(line, "lwmdataareadrawpolygons");
  m.cell_id = HasKeyword(line, "lwmcellid");
  after_draw_ = m.draw;
  return m;
}

namespace {

// The text after the n-th comma of a line; empty when it has fewer commas.
std::string_view AfterComma(std::string_view line, int n) {
  std::size_t at = 0;
  for (int k = 0; k < n; ++k) {
    std::size_t p = line.find(',', at);
    if (p == std::string_view::npos) return {};
    at = p + 1;
  }
  return line.substr(at);
}

}  // namespace

double CellStartColumn(std::string_view line) { return ReadNumber(AfterComma(line, 1)); }
double CellStartRow(std::string_view line) { return ReadNumber(AfterComma(line, 2)); }
double DrawAreaColumn(std::string_view line) { return ReadNumber(AfterComma(line, 3)); }
double DrawAreaRow(std::string_view line) { return ReadNumber(AfterComma(line, 4).substr(0, 4)); }

std::optional<std::int32_t> ReadPairKey(double x, double y) {
  auto whole16 = [](double v) { return v == std::floor(v) && v >= INT16_MIN && v <= INT16_MAX; };
  if (!whole16(x) || !whole16(y)) return std::nullopt;
  return PairKey(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

}  // namespace kav
