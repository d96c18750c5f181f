/*
 * Splits the output bytes into lines and walks them once, collecting faults as text instead of
 * stopping at the first. A draw line starts a record, which an inner loop reads through its vertex
 * lines; other kinds of line are recognised by their prefix. The walk gathers cell labels from the
 * data, and the index entries are then held against them, so the data must come before the index.
 * Counts and the closing lines are checked after the walk.
 */
#include "output_invariants.h"

#include <cstdlib>
#include <string_view>

namespace kav::test {

namespace {

// The leading spaces are part of each match. The fixed offsets passed to substr below depend on
// these lengths, 32 for this one, so a changed prefix needs its offset changed too.
const char* const kDrawLine = "        LWMDataAreaDrawPolygons ";
const char* const kPoly2 = "         LWMPoly2 ";
const char* const kPoly2Ex = "         LWMPoly2Ex 63, ";
const char* const kVertex = "      LWMPoint ";
const char* const kFirstDatamark = "    datamark_v0 label   word";
const char* const kCellDatamark = "    datamark_v";
const char* const kIndexHeader = "  LWMIndexHeader ";
const char* const kIndexEntry = "    LWMIndexEntry ";

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Splits at CR LF; a stray LF or a missing last CR LF is a fault.
std::vector<std::string> Lines(const std::string& bytes, std::vector<std::string>& faults) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A closing CR LF adds no empty line: "a\r\n" gives one line, "a\r\n\r\n" gives two.
  while (start < bytes.size()) {
    auto p = bytes.find("\r\n", start);
    if (p == std::string::npos) {
      faults.push_back("last line without CR LF");
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, p - start));
    // Input lines end at LF, so not even a copied kind line holds one.
    if (lines.back().find('\n') != std::string::npos)
      faults.push_back("line " + std::to_string(lines.size()) + ": LF without CR");
    start = p + 2;
  }
  return lines;
}

// Reads the comma-separated whole numbers after a prefix.
bool Numbers(std::string_view text, std::vector<long>& out) {
  // Empty text succeeds with no numbers, so callers also check the size. A fraction is refused: in
  // "1.5" the 1 is read, then strtol finds no number at ".5".
  out.clear();
  std::string s(text);
  const char* p = s.c_str();
  while (*p) {
    while (*p == ' ' || *p == ',') ++p;
    if (!*p) break;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) return false;
    out.push_back(v);
    p = end;
  }
  return true;
}

// Finds the letters anywhere in the line and in either case, so a word that merely contains "inf"
// counts too. It is therefore applied to chosen kinds of line only.
bool NonFinite(std::string_view line) {
  std::string low;
  for (char c : line) low.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
  return low.find("nan") != std::string::npos || low.find("inf") != std::string::npos;
}

// The cell label of a Cellv EQU line ("Cellv_23_208    EQU  LWMCellID ..."),
// empty when the line has another form.
std::string EquLabel(std::string_view line) {
  if (!StartsWith(line, "Cellv_")) return {};
  auto end = line.find("    EQU  LWMCellID 0, 0, 3, ");
  return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end));
}

}  // namespace

std::vector<std::string> CheckOutputInvariants(const std::string& bytes) {
  std::vector<std::string> faults;
  auto lines = Lines(bytes, faults);
  // Takes the zero-based index and reports it one-based. An index past the last line is allowed
  // and gives an empty excerpt.
  auto fault = [&](std::size_t k, const std::string& what) {
    faults.push_back("line " + std::to_string(k + 1) + ": " + what + ": " +
                     (k < lines.size() ? lines[k].substr(0, 80) : std::string()));
  };
  std::vector<long> v;
  // Cell labels in the order of their datamark lines in the data.
  std::vector<std::string> data_cells;
  long index_entries = 0;
  // Stays -1 until a header is read, so a missing header differs even from an index with no
  // entries.
  long index_header = -1;
  bool first_datamark = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (StartsWith(line, kDrawLine)) {
      if (!first_datamark) fault(k, "record before datamark_v0");
      if (NonFinite(line)) fault(k, "non-finite number");
      if (!Numbers(line.substr(32), v) || v.size() != 5 || v[3] < 0 || v[3] > 31 || v[4] < 0 ||
          v[4] > 31)
        fault(k, "bad draw line");
      // The kind line follows; the polygon line after it.
      std::size_t pl = k + 2;
      // Leaves the walk, but the checks after the loop still run on what was gathered so far.
      if (pl >= lines.size()) {
        fault(k, "record cut short");
        break;
      }
      const std::string& poly = lines[pl];
      // Stays -1 if the polygon line cannot be read. That fails the range check below and skips
      // the comparison with the vertex count.
      long n = -1;
      if (StartsWith(poly, kPoly2)) {
        if (Numbers(poly.substr(18), v) && v.size() == 5) n = v[0];
      } else if (StartsWith(poly, kPoly2Ex)) {
        // Offset 20 lies before the "63, " of the prefix, so 63 is v[0] and the sixth number is
        // the count beyond 63. A v[5] of 7 means 70 vertices, and 254 gives the limit of 317.
        if (Numbers(poly.substr(20), v) && v.size() == 6) n = 63 + v[5];
      }
      if (NonFinite(poly)) fault(pl, "non-finite number");
      if (n < 3 || n > 317) fault(pl, "bad polygon line");
      if (pl + 1 >= lines.size() || !lines[pl + 1].empty()) fault(pl + 1, "no empty line");
      long count = 0;
      std::size_t q = pl + 2;
      for (; q < lines.size() && StartsWith(lines[q], kVertex); ++q, ++count) {
        if (NonFinite(lines[q])) fault(q, "non-finite number");
        if (!Numbers(lines[q].substr(15), v) || v.size() != 2 || v[0] < 0 || v[0] > 255 ||
            v[1] < 0 || v[1] > 255)
          fault(q, "vertex outside 0..255");
      }
      if (n >= 3 && count != n)
        fault(pl, "count " + std::to_string(n) + " but " + std::to_string(count) + " vertex lines");
      if (q >= lines.size() || !lines[q].empty()) fault(q, "no empty line after the vertices");
      // The loop's increment moves on to line q, the one after the vertices. Without this the
      // vertex lines would be met again and reported as outside a record.
      k = q - 1;
    } else if (StartsWith(line, kVertex) || StartsWith(line, kPoly2) ||
               StartsWith(line, kPoly2Ex)) {
      fault(k, "polygon or vertex line outside a record");
    } else if (line == kFirstDatamark) {
      if (first_datamark || !data_cells.empty()) fault(k, "second datamark_v0");
      first_datamark = true;
    } else if (StartsWith(line, kCellDatamark) && line.size() > 14 &&
               line.find("  label word") != std::string::npos) {
      const long label = std::strtol(line.c_str() + 14, nullptr, 10);
      if (!first_datamark) fault(k, "cell data before datamark_v0");
      // The first cell carries label 1, since 0 is the opening label. A label is stored below even
      // when it is faulty or empty, which keeps the numbering in step with the datamark lines.
      if (label != static_cast<long>(data_cells.size()) + 1) fault(k, "datamark out of order");
      // The rule line and the cell's Cellv EQU line follow.
      const std::string label_text = k + 2 < lines.size() ? EquLabel(lines[k + 2]) : "";
      if (label_text.empty()) fault(k, "datamark without its Cellv EQU line");
      data_cells.push_back(label_text);
    } else if (StartsWith(line, kIndexHeader)) {
      if (index_header >= 0) fault(k, "second index header");
      // If the LWMIndexData part is absent, the length wraps to a huge value and substr takes the
      // rest of the line.
      if (!Numbers(line.substr(17, line.find(", LWMIndexData") - 17), v) || v.size() != 1)
        fault(k, "bad index header");
      else
        index_header = v[0];
    } else if (StartsWith(line, kIndexEntry)) {
      if (NonFinite(line)) fault(k, "non-finite number");
      ++index_entries;
      // The first entry must end in datamark_v0, datamark_v1 and the second in datamark_v1,
      // datamark_v2.
      const std::string labels = ", LWMStart, datamark_v" + std::to_string(index_entries - 1) +
                                 ", datamark_v" + std::to_string(index_entries);
      if (line.size() < labels.size() || line.substr(line.size() - labels.size()) != labels)
        fault(k, "index entry labels out of order");
      // The entry names the cell whose data its two labels enclose.
      const std::string cell = line.substr(18, line.find(',') - 18);
      // The size test must come first, as it keeps the subscript in range when there are more
      // entries than cells.
      if (index_entries > static_cast<long>(data_cells.size()) ||
          data_cells[static_cast<std::size_t>(index_entries - 1)] != cell)
        fault(k, "index entry names another cell than its data");
    } else if (StartsWith(line, "BGLHeader ") || StartsWith(line, ";  LWM Method1")) {
      if (NonFinite(line)) fault(k, "non-finite number");
    }
  }
  if (!first_datamark) faults.push_back("no datamark_v0 label");
  if (index_entries != static_cast<long>(data_cells.size()))
    faults.push_back("index entries do not match the cell data");
  if (index_header != index_entries) faults.push_back("index header count does not match");
  const std::string rule = "; " + std::string(105, '-');
  std::size_t n = lines.size();
  // The test for four lines comes first because n is unsigned and n - 4 would wrap.
  if (n < 4 || lines[n - 4] != "" || lines[n - 3] != "LWMEnd      label   word" ||
      lines[n - 2] != rule || lines[n - 1] != "")
    faults.push_back("output does not end with the trailer");
  return faults;
}

}  // namespace kav::test
