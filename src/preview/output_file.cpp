/*
 * Turns the text of an output file into polygons and throws PreviewError when its structure does
 * not hold. ReadOutputFile loads the file into memory and hands it to ParseOutputFile, which runs
 * one Parser over it line by line. Run picks a handler by how a line starts: ReadRecord appends a
 * polygon whose cell is still unknown, and the next cell label gives its cell to the polygons
 * waiting for it and computes their degrees. At the end the cell index is checked against the
 * labels found. OutsideVertexWarnings works separately, on the finished result.
 */
#include "preview/output_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/utf8_path.h"
#include "preview/preview_error.h"

namespace kav::preview {

namespace {

// The file as a sequence of lines, ends LF or CR LF, with line numbers.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Number of the line that Next returned last, counted from 1; it is 0 before the first call.
  long Number() const { return number_; }
  std::string_view Next() {
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Steps over the LF. After a last line without LF this is one past the size, which is why
    // AtEnd compares with >=; a final LF yields no extra empty line.
    pos_ = end + 1;
    ++number_;
    return line;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  long number_ = 0;
};

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// substr clips to the length of s, so a line shorter than the prefix compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

class Parser {
 public:
  // Keeps a view of the text and a reference to the name, so both must outlive the parser.
  Parser(std::string_view text, const std::string& name) : lines_(text), name_(name) {}
  LwmFile Run();

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw PreviewError(name_ + ":" + std::to_string(lines_.Number()) + ": " + what);
  }
  [[noreturn]] void NotOutput(const std::string& what) const {
    throw PreviewError(name_ + ": not an output file of kavelor: " + what);
  }

  // The comma-separated numbers after a macro name; exactly count of them.
  void Numbers(std::string_view args, double* out, int count, const char* what);
  int WholeNumber(double v, const char* what) const;

  void ReadRecord(std::string_view draw_line);
  void ReadCellLabel(std::string_view line);

  Lines lines_;
  const std::string& name_;
  LwmFile file_;
  // Records read since the last cell label: their cell follows their data.
  std::size_t first_unlabelled_ = 0;
  // Draw line of the record at first_unlabelled_, kept for the error message; it means something
  // only while records wait for a label.
  long first_unlabelled_line_ = 0;
  // Stays -1 until an index header is read, so Run can tell a missing index from one that names 0
  // cells.
  long index_header_count_ = -1;
  long index_entries_ = 0;
};

void Parser::Numbers(std::string_view args, double* out, int count, const char* what) {
  for (int i = 0; i < count; ++i) {
    std::size_t comma = args.find(',');
    std::string_view field = TrimBlanks(args.substr(0, comma));
    const char* end = field.data() + field.size();
    auto [p, ec] = std::from_chars(field.data(), end, out[i]);
    // from_chars takes neither a leading plus sign nor trailing text, so "12abc" stops before end
    // and fails. It does accept "inf" and "nan", hence the isfinite test, which runs only after a
    // successful conversion has set out[i].
    if (field.empty() || ec != std::errc() || p != end || !std::isfinite(out[i]))
      Fail(std::string("bad number \"") + std::string(field) + "\" in " + what);
    // A comma must follow every field but the last. With count 2, "1" fails at the first field for
    // want of a comma, and "1,2,3" fails at the second because one is still there.
    if ((comma == std::string_view::npos) != (i == count - 1))
      Fail(std::string(what) + " must have " + std::to_string(count) + " numbers");
    if (comma != std::string_view::npos) args.remove_prefix(comma + 1);
  }
}

int Parser::WholeNumber(double v, const char* what) const {
  // The range is tested first and keeps the cast to int within bounds. Negative values pass, so
  // callers check their own lower limit.
  if (!(v >= -1e6 && v <= 1e6) || v != std::floor(v))
    Fail(std::string(what) + " is not a whole number");
  return static_cast<int>(v);
}

void Parser::ReadRecord(std::string_view draw_line) {
  LwmPolygon poly;
  // Taken before any further Next, which would move the number past the draw line.
  poly.line = lines_.Number();
  double draw[5];
  // All five fields must be valid numbers, but only the last two, the area column and row, are
  // used.
  Numbers(draw_line.substr(std::strlen("LWMDataAreaDrawPolygons")), draw, 5, "the draw line");
  poly.area_col = WholeNumber(draw[3], "the area column");
  poly.area_row = WholeNumber(draw[4], "the area row");
  if (poly.area_col < 0 || poly.area_col >= kAreasPerCell || poly.area_row < 0 ||
      poly.area_row >= kAreasPerCell)
    Fail("area " + std::to_string(poly.area_col) + ", " + std::to_string(poly.area_row) +
         " lies outside 0..31");

  // The kind line is copied from the source: whatever it holds, it is the line
  // right after the draw line.
  if (lines_.AtEnd()) Fail("the file ends inside a polygon record");
  // Read without trimming or skipping blanks: an empty kind line still counts as the kind line,
  // and skipping it would take the polygon line for the kind.
  poly.kind = std::string(lines_.Next());

  if (lines_.AtEnd()) Fail("the file ends inside a polygon record");
  std::string_view poly_line = TrimBlanks(lines_.Next());
  long n = 0;
  double land = 0;
  // The blank in the prefix keeps the two macros apart, since "LWMPoly2" also begins "LWMPoly2Ex".
  // The land flag is the third number in both forms.
  if (StartsWith(poly_line, "LWMPoly2Ex ")) {
    double f[6];
    Numbers(poly_line.substr(std::strlen("LWMPoly2Ex")), f, 6, "the LWMPoly2Ex line");
    if (f[0] != 63) Fail("an LWMPoly2Ex line must start with 63");
    // The long form splits the vertex count into 63 plus its last field: a last field of 37 gives
    // 100 vertices.
    n = 63 + WholeNumber(f[5], "the vertex count");
    land = f[2];
  } else if (StartsWith(poly_line, "LWMPoly2 ")) {
    double f[5];
    Numbers(poly_line.substr(std::strlen("LWMPoly2")), f, 5, "the LWMPoly2 line");
    n = WholeNumber(f[0], "the vertex count");
    land = f[2];
  } else {
    Fail("expected an LWMPoly2 or LWMPoly2Ex line after the kind line");
  }
  // Must come before the reserve calls, where a negative count would turn into a huge unsigned
  // size.
  if (n < 1) Fail("a polygon record needs at least one vertex");
  if (land != 0 && land != 1) Fail("the land flag must be 0 or 1");
  poly.land = land == 1;

  poly.x.reserve(n);
  poly.y.reserve(n);
  poly.vertices.reserve(n);
  // Counts stored vertices, not lines read, so blank lines between vertices do not use up the
  // count.
  while (static_cast<long>(poly.x.size()) < n) {
    if (lines_.AtEnd())
      Fail("the file ends after " + std::to_string(poly.x.size()) + " of " +
           std::to_string(n) + " vertex lines");
    std::string_view line = TrimBlanks(lines_.Next());
    if (line.empty()) continue;
    if (!StartsWith(line, "LWMPoint "))
      Fail("expected vertex line " + std::to_string(poly.x.size() + 1) + " of " +
           std::to_string(n) + " of the record at line " + std::to_string(poly.line));
    double xy[2];
    Numbers(line.substr(std::strlen("LWMPoint")), xy, 2, "the vertex line");
    poly.x.push_back(xy[0]);
    poly.y.push_back(xy[1]);
  }
  // The polygon goes in with its cell at 0, 0 and no vertices in degrees; ReadCellLabel fills in
  // both.
  file_.polygons.push_back(std::move(poly));
}

void Parser::ReadCellLabel(std::string_view line) {
  double f[5];
  // Run has already found LWMCellID in the line, so find cannot miss here.
  Numbers(line.substr(line.find("LWMCellID") + std::strlen("LWMCellID")), f, 5,
          "the cell label");
  LwmCell cell{WholeNumber(f[3], "the cell column"), WholeNumber(f[4], "the cell row")};
  if (cell.col < 0 || cell.col >= kCellColumns || cell.row < 0 || cell.row >= kCellRows)
    Fail("cell " + std::to_string(cell.col) + ", " + std::to_string(cell.row) +
         " lies outside the grid");
  // Added even when no record waits for the label, because the index check in Run compares against
  // the number of labels.
  file_.cells.push_back(cell);
  // With first_unlabelled_ at 3 and five polygons read, polygons 3 and 4 get this cell. The
  // degrees are computed here because they depend on the cell as well as the area.
  for (std::size_t i = first_unlabelled_; i < file_.polygons.size(); ++i) {
    LwmPolygon& p = file_.polygons[i];
    p.cell_col = cell.col;
    p.cell_row = cell.row;
    for (std::size_t k = 0; k < p.x.size(); ++k)
      p.vertices.push_back(
          VertexPosition(cell.col, cell.row, p.area_col, p.area_row, p.x[k], p.y[k]));
  }
  // Closes the group, so a later label cannot reach these polygons again.
  first_unlabelled_ = file_.polygons.size();
}

LwmFile Parser::Run() {
  if (lines_.AtEnd()) NotOutput("the file is empty");
  // The header: the file-header macro must come before any data.
  bool header = false;
  // Skips whatever precedes the header, but gives up at the first polygon or vertex line.
  while (!header && !lines_.AtEnd()) {
    std::string_view line = TrimBlanks(lines_.Next());
    if (StartsWith(line, "LWMFileHeader ")) header = true;
    if (StartsWith(line, "LWMDataAreaDrawPolygons") || StartsWith(line, "LWMPoint")) break;
  }
  if (!header) NotOutput("no LWMFileHeader line before the polygon data");

  bool end = false;
  // Stops at the LWMEnd line and leaves the text after it unread. Lines that match none of the
  // branches are passed over.
  while (!lines_.AtEnd() && !end) {
    std::string_view line = TrimBlanks(lines_.Next());
    if (line.empty()) continue;
    if (StartsWith(line, "LWMDataAreaDrawPolygons")) {
      if (index_header_count_ >= 0) Fail("a polygon record after the cell index");
      // Equal sizes mean that no record is waiting, so this one opens a new group. The test must
      // precede ReadRecord, which appends the polygon and moves the line number on.
      if (first_unlabelled_ == file_.polygons.size()) first_unlabelled_line_ = lines_.Number();
      ReadRecord(line);
    } else if (StartsWith(line, "Cellv_") && line.find("LWMCellID") != std::string_view::npos) {
      ReadCellLabel(line);
    } else if (StartsWith(line, "LWMPoint") || StartsWith(line, "LWMPoly2")) {
      // Also catches a record with more vertex lines than its count: ReadRecord stops at the count
      // and the surplus line arrives here.
      Fail("a polygon line or vertex line outside a polygon record");
    } else if (StartsWith(line, "LWMIndexHeader ")) {
      // "LWMIndexHeader n, LWMIndexData": the count is the field before the comma.
      std::string_view args = line.substr(std::strlen("LWMIndexHeader"));
      double f[1];
      Numbers(args.substr(0, args.find(',')), f, 1, "the index header");
      index_header_count_ = WholeNumber(f[0], "the index length");
    } else if (StartsWith(line, "LWMIndexEntry ")) {
      // Entries are only counted; their fields are not read.
      ++index_entries_;
    } else if (StartsWith(line, "LWMEnd ")) {
      end = true;
    }
  }
  if (first_unlabelled_ < file_.polygons.size())
    throw PreviewError(name_ + ":" + std::to_string(first_unlabelled_line_) +
                       ": the records from here on have no cell label after them");
  if (!end) throw PreviewError(name_ + ": the file ends before its LWMEnd line (incomplete?)");
  if (index_header_count_ < 0) throw PreviewError(name_ + ": the file has no cell index");
  // Three counts must agree: the header's number, the entry lines and the cell labels. A header of
  // 12 with 12 entries but 11 labels is refused.
  if (index_header_count_ != static_cast<long>(file_.cells.size()) ||
      index_entries_ != index_header_count_)
    throw PreviewError(name_ + ": the cell index names " + std::to_string(index_header_count_) +
                       " cells and has " + std::to_string(index_entries_) +
                       " entries, but the data has " + std::to_string(file_.cells.size()) +
                       " cell labels");
  // file_ is a member, so without std::move the return would copy all polygons. The parser cannot
  // be run again afterwards.
  return std::move(file_);
}

}  // namespace

LwmFile ParseOutputFile(std::string_view text, const std::string& name) {
  // The parser lives only for this expression, so the text and name it refers to stay valid
  // throughout.
  return Parser(text, name).Run();
}

LwmFile ReadOutputFile(const std::filesystem::path& path) {
  // Binary mode leaves line ends untouched; Lines deals with CR LF itself.
  std::ifstream f(path, std::ios::binary);
  if (!f) throw PreviewError(Utf8FromPath(path) + ": cannot open for reading: " + std::strerror(errno));
  std::error_code ec;
  // Opening a folder as a stream succeeds on some platforms, so the open test alone does not rule
  // one out. The error_code overload reports false instead of throwing.
  if (std::filesystem::is_directory(path, ec))
    throw PreviewError(Utf8FromPath(path) + ": is a folder, not an output file");
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) throw PreviewError(Utf8FromPath(path) + ": cannot read: " + std::strerror(errno));
  return ParseOutputFile(ss.str(), Utf8FromPath(path));
}

std::vector<std::string> OutsideVertexWarnings(const LwmFile& file, const std::string& name,
                                               std::size_t max) {
  // Both limits count as inside, so a vertex exactly on the area's edge gives no warning.
  auto outside = [](double v) { return v < 0 || v > kPointsPerArea; };
  std::vector<std::string> lines;
  std::size_t found = 0;
  for (const LwmPolygon& p : file.polygons) {
    std::size_t k = 0;
    while (k < p.x.size() && !outside(p.x[k]) && !outside(p.y[k])) ++k;
    if (k == p.x.size()) continue;
    // Keeps counting past max without writing a line, so the closing line can give the rest: 13
    // such records with max 10 give ten lines and "3 more".
    if (++found > max) continue;
    std::ostringstream w;
    w << "kavelor-preview: warning: " << name << ":" << p.line << ": the record of cell "
      << p.cell_col << ", " << p.cell_row << ", area " << p.area_col << ", " << p.area_row
      << " has vertex " << k + 1 << " at " << p.x[k] << ", " << p.y[k]
      << ", outside its area";
    lines.push_back(w.str());
  }
  if (found > max)
    lines.push_back("kavelor-preview: warning: " + name + ": " + std::to_string(found - max) +
                    " more records with vertices outside their area");
  return lines;
}

}  // namespace kav::preview
