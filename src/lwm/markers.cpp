#include "lwm/markers.h"

#include <cmath>
#include <string>

#include "platform/text.h"

namespace kav {

namespace {

constexpr std::string_view kCellStart = "vtpstartcellid";
constexpr std::string_view kDatamark = "datamark";
constexpr std::string_view kDraw = "lwmdataareadrawpolygons";
constexpr std::string_view kCellId = "lwmcellid";
constexpr std::string_view kMarkers[] = {kCellStart, kDatamark, kDraw, kCellId};
// No marker word is shorter than this.
constexpr std::size_t kShortest = 8;

// The bytes whose lower-case form can be a letter of a marker word.
bool IsLetter(char c) { return static_cast<unsigned>((static_cast<unsigned char>(c) | 0x20) - 'a') < 26; }

// Whether the letters at the start of run spell word (lower case), in any case.
bool Spells(std::string_view run, std::string_view word) {
  if (run.size() < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if ((run[k] | 0x20) != word[k]) return false;
  return true;
}

// Notes the marker words in a run of letters.
void SearchRun(std::string_view run, bool found[4]) {
  // The usual run is a marker word and nothing else; no marker word holds another.
  for (std::size_t w = 0; w < std::size(kMarkers); ++w)
    if (run.size() == kMarkers[w].size() && Spells(run, kMarkers[w])) {
      found[w] = true;
      return;
    }
  for (std::size_t i = 0; i + kShortest <= run.size(); ++i) {
    const std::string_view rest = run.substr(i);
    switch (rest[0] | 0x20) {
      case 'v':
        if (Spells(rest, kCellStart)) found[0] = true;
        break;
      case 'd':
        if (Spells(rest, kDatamark)) found[1] = true;
        break;
      case 'l':
        if (Spells(rest, kDraw)) found[2] = true;
        if (Spells(rest, kCellId)) found[3] = true;
        break;
      default:
        break;
    }
  }
}

// Which marker words the line holds, the same as a keyword test for each
// word. A marker word stands inside a run of at least kShortest letters, so
// only every kShortest-th byte behind the last run looked at needs a test:
// each run of letters that one of them meets is searched as a whole.
void FindMarkers(std::string_view line, bool found[4]) {
  const std::size_t n = line.size();
  for (std::size_t p = kShortest - 1; p < n; p += kShortest) {
    if (!IsLetter(line[p])) continue;
    std::size_t a = p, b = p + 1;
    while (a > 0 && IsLetter(line[a - 1])) --a;
    while (b < n && IsLetter(line[b])) ++b;
    if (b - a >= kShortest) SearchRun(line.substr(a, b - a), found);
    // A word after this run starts behind its end at b.
    p = b;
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
