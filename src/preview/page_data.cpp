/*
 * Packs the polygons, cells and optional source outlines into columns of integers and writes them
 * as one JSON object. PageDataJson is the outer step: it calls PackPageData, which flattens the
 * nested records into plain lists and passes each list to PackColumn for the narrowest fitting
 * type. The lists carry no offsets, so a reader must walk them in step, using the counts in one
 * column to divide up another. Nothing is shared between calls.
 */
#include "preview/page_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "preview/base64_text.h"
#include "preview/preview_error.h"

namespace kav::preview {

namespace {

// Width of the whole grid in point units; with the height below it scales degrees to grid
// positions.
constexpr double kGridUnitsX = double(kCellColumns) * kAreasPerCell * kPointsPerArea;
constexpr double kGridUnitsY = double(kCellRows) * kAreasPerCell * kPointsPerArea;
// Vertices beyond this many point units from their area are drawn clamped:
// no correct file has them, and the page must still open.
constexpr double kVertexLimit = 1e6;

struct IntType {
  const char* name;
  std::int64_t min, max;
  int bytes;
};

// Order matters, as PackColumn takes the first type that fits: narrow before wide, and unsigned
// before signed at the same width.
constexpr IntType kTypes[] = {
    {"u8", 0, 255, 1},
    {"i8", -128, 127, 1},
    {"u16", 0, 65535, 2},
    {"i16", -32768, 32767, 2},
    {"u32", 0, 4294967295LL, 4},
    {"i32", -2147483648LL, 2147483647LL, 4},
};

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// A JSON string whose text escapes the markup characters as well.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned so that UTF-8 bytes from 0x80 up are not negative, which would make them pass
  // for control characters below 0x20.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The type name and the base64 text go in without escaping, as neither contains a character that
// needs it. The length counts values, not bytes.
std::string ColumnJson(const PackedColumn& c) {
  return "{\"type\":\"" + c.type + "\",\"length\":" + std::to_string(c.length) +
         ",\"data\":\"" + Base64Text(c.bytes) + "\"}";
}

// Clamps before rounding, so a far-off value cannot overflow the integer. Halves round away from
// zero: 12.5 gives 13 and -12.5 gives -13.
std::int64_t Whole(double v, double limit) {
  return static_cast<std::int64_t>(std::llround(std::clamp(v, -limit, limit)));
}

}  // namespace

PackedColumn PackColumn(const std::vector<std::int64_t>& values) {
  // An empty column keeps 0 and 0 and so becomes a "u8" column of length 0.
  std::int64_t lo = 0, hi = 0;
  if (!values.empty()) {
    const auto [a, b] = std::minmax_element(values.begin(), values.end());
    lo = *a;
    hi = *b;
  }
  const IntType* type = nullptr;
  // Values from 0 to 200 give "u8". Values from -1 to 200 fail u8, i8 and u16 and give "i16".
  for (const IntType& t : kTypes)
    if (lo >= t.min && hi <= t.max) {
      type = &t;
      break;
    }
  if (!type) throw PreviewError("a value of the page's data does not fit 32 bits");
  PackedColumn c;
  c.type = type->name;
  c.length = values.size();
  c.bytes.resize(values.size() * type->bytes);
  std::size_t at = 0;
  for (std::int64_t v : values) {
    // The conversion wraps modulo 2^32, which keeps the two's complement bits of negative values:
    // -2 as "i16" is written as the bytes fe ff. Shifting gives little-endian order whatever the
    // host's own order.
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < type->bytes; ++k) c.bytes[at++] = static_cast<char>((u >> (8 * k)) & 0xff);
  }
  return c;
}

PageData PackPageData(const LwmFile& file, const std::vector<SourceOutline>* outlines) {
  std::vector<std::int64_t> run_col, run_row, run_records, area, count, step, xy;
  long line_before = 0;
  for (const LwmPolygon& p : file.polygons) {
    // Compares with the last run only, so a cell that comes back after another one opens a second
    // run. The empty test must stay first, since back() needs an element.
    if (run_col.empty() || run_col.back() != p.cell_col || run_row.back() != p.cell_row) {
      run_col.push_back(p.cell_col);
      run_row.push_back(p.cell_row);
      run_records.push_back(0);
    }
    ++run_records.back();
    // Area column 5, row 2 with land gives 5 + 64 + 1024 = 1093. The largest value is 2047, so the
    // three parts never overlap.
    area.push_back(p.area_col + kAreasPerCell * p.area_row + (p.land ? 1024 : 0));
    count.push_back(static_cast<std::int64_t>(p.x.size()));
    step.push_back(p.line - line_before);
    line_before = p.line;
    for (std::size_t k = 0; k < p.x.size(); ++k) {
      xy.push_back(Whole(p.x[k], kVertexLimit));
      xy.push_back(Whole(p.y[k], kVertexLimit));
    }
  }
  PageData d;
  d.run_col = PackColumn(run_col);
  d.run_row = PackColumn(run_row);
  d.run_records = PackColumn(run_records);
  d.record_area = PackColumn(area);
  d.record_vertices = PackColumn(count);
  d.record_line_step = PackColumn(step);
  d.vertices = PackColumn(xy);

  std::vector<std::int64_t> cell_col, cell_row;
  for (const LwmCell& c : file.cells) {
    cell_col.push_back(c.col);
    cell_row.push_back(c.row);
  }
  d.cell_col = PackColumn(cell_col);
  d.cell_row = PackColumn(cell_row);

  std::vector<std::int64_t> points, lines, grid;
  // Without outlines the three lists stay empty and still become valid columns of length 0.
  if (outlines)
    for (const SourceOutline& o : *outlines) {
      points.push_back(static_cast<std::int64_t>(o.points.size()));
      lines.push_back(o.line);
      for (const GeoPoint& g : o.points) {
        // Outlines may wander off the globe; they are kept within a band
        // around it, which 32 bits hold.
        grid.push_back(Whole((g.lon + 180.0) / 360.0 * kGridUnitsX * kOutlineSubunits,
                             2 * kGridUnitsX * kOutlineSubunits));
        // Latitude is turned round so that y grows southward: 90 gives 0 and the equator gives
        // half the grid height.
        grid.push_back(Whole((90.0 - g.lat) / 180.0 * kGridUnitsY * kOutlineSubunits,
                             2 * kGridUnitsY * kOutlineSubunits));
      }
    }
  d.outline_points = PackColumn(points);
  d.outline_line = PackColumn(lines);
  d.outline_xy = PackColumn(grid);
  return d;
}

std::string PageDataJson(const PictureInput& in) {
  const PageData d = PackPageData(*in.file, in.outlines);
  const MapFrame f = FrameFor(in);
  std::size_t land = 0;
  for (const LwmPolygon& p : in.file->polygons) land += p.land ? 1 : 0;

  std::string j = "{";
  j += "\"file\":" + JsonString(in.file_name);
  // A missing source is written as a bare null, not as a string, which keeps it distinct from a
  // source with an empty name.
  j += ",\"source\":" + (in.outlines ? JsonString(in.source_name) : std::string("null"));
  j += ",\"polygons\":" + std::to_string(in.file->polygons.size());
  j += ",\"land\":" + std::to_string(land);
  j += ",\"cells\":" + std::to_string(in.file->cells.size());
  j += ",\"frame\":{\"west\":" + Number(f.West()) + ",\"east\":" + Number(f.East()) +
       ",\"south\":" + Number(f.South()) + ",\"north\":" + Number(f.North()) + "}";
  j += ",\"outlineSubunits\":" + std::to_string(kOutlineSubunits);
  // Pairs each JSON key with a pointer into d, which avoids copying the packed bytes; d must
  // outlive the loop below.
  const std::pair<const char*, const PackedColumn*> columns[] = {
      {"runCol", &d.run_col},           {"runRow", &d.run_row},
      {"runRecords", &d.run_records},   {"cellCol", &d.cell_col},
      {"cellRow", &d.cell_row},         {"recordArea", &d.record_area},
      {"recordVertices", &d.record_vertices}, {"recordLineStep", &d.record_line_step},
      {"vertices", &d.vertices},        {"outlinePoints", &d.outline_points},
      {"outlineLine", &d.outline_line}, {"outlineXY", &d.outline_xy},
  };
  for (const auto& [name, column] : columns) j += ",\n\"" + std::string(name) + "\":" + ColumnJson(*column);
  return j + "}";
}

}  // namespace kav::preview
