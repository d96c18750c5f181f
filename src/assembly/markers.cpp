#include "assembly/markers.h"

#include <cmath>
#include <string>
#include <vector>

#include "driver/text.h"

namespace kav {

namespace {

constexpr std::string_view kCellStart = "vtpstartcellid";
constexpr std::string_view kDatamark = "datamark";
constexpr std::string_view kDraw = "lwmdataareadrawpolygons";
constexpr std::string_view kCellId = "lwmcellid";
constexpr std::string_view kMarkers[] = {kCellStart, kDatamark, kDraw, kCellId};
// No marker word is shorter than this, so every occurrence of one covers a
// position that is a multiple of it less one.
constexpr std::size_t kStride = 8;

char LowerByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// For every byte, the places where it stands in the marker words.
struct Places {
  struct Place {
    std::uint8_t word, at;
  };
  std::vector<Place> of[256];
  Places() {
    for (std::size_t w = 0; w < std::size(kMarkers); ++w)
      for (std::size_t i = 0; i < kMarkers[w].size(); ++i) {
        const auto c = static_cast<unsigned char>(kMarkers[w][i]);
        of[c].push_back({static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(i)});
        of[c - 'a' + 'A'].push_back({static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(i)});
      }
  }
};

bool WordAt(std::string_view line, std::size_t start, std::string_view word) {
  for (std::size_t k = 0; k < word.size(); ++k)
    if (LowerByte(line[start + k]) != word[k]) return false;
  return true;
}

// Which marker words the line holds, the same as a keyword test for each
// word: only the positions kStride - 1, 2 * kStride - 1, ... are looked at
// first, and a word is compared only where one of them can be its letter.
void FindMarkers(std::string_view line, bool found[4]) {
  static const Places places;
  for (std::size_t p = kStride - 1; p < line.size(); p += kStride) {
    for (const Places::Place& pl : places.of[static_cast<unsigned char>(line[p])]) {
      if (found[pl.word] || p < pl.at) continue;
      const std::size_t start = p - pl.at;
      const std::string_view word = kMarkers[pl.word];
      if (start + word.size() <= line.size() && WordAt(line, start, word)) found[pl.word] = true;
    }
  }
}

}  // namespace

LineMarks MarkerReader::Classify(std::string_view line) {
  LineMarks m;
  if (after_draw_) {
    // The kind line of a record.
    after_draw_ = false;
    return m;
  }
  bool found[4] = {false, false, false, false};
  FindMarkers(line, found);
  m.cell_start = found[0];
  m.datamark = found[1];
  m.draw = found[2];
  m.cell_id = found[3];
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

bool ReadWholePair(double x, double y, std::int16_t& x16, std::int16_t& y16) {
  auto whole16 = [](double v) { return v == std::floor(v) && v >= INT16_MIN && v <= INT16_MAX; };
  if (!whole16(x) || !whole16(y)) return false;
  x16 = static_cast<std::int16_t>(x);
  y16 = static_cast<std::int16_t>(y);
  return true;
}

std::optional<std::int32_t> ReadPairKey(double x, double y) {
  std::int16_t x16 = 0, y16 = 0;
  if (!ReadWholePair(x, y, x16, y16)) return std::nullopt;
  return PairKey(x16, y16);
}

}  // namespace kav
