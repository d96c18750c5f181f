#include "lwm/polygon_record.h"

#include <cstring>
#include <string_view>

#include "lwm/grid_units.h"
#include "lwm/number_text.h"
#include "lwm/temp_index.h"
#include "lwm/whole_number.h"
#include "platform/text.h"

namespace kav {

namespace {

// The polygon line names at most this many vertices in its short form.
constexpr int kShortFormVertices = 62;
constexpr int kExtendedFormBase = 63;

// Empty and vertex lines: blanks, one fixed word and numbers.
void Plain(RecordOutput& out, std::string_view line) { WriteTempLine(out, line, TempLine::kPlain); }

// The lines of a record are put together here, so that writing them needs
// no new string each time.
std::string& Scratch() {
  thread_local std::string line;
  return line;
}

bool TooFewToDraw(const RecordValues& r) { return r.iStu2 < 3; }

// The land flag of the kind line text: land and grass are drawn as land.
// The kind line changes once per block at most: the answer for the last
// text is kept.
const char* LandFlagOf(const std::string& kind_line) {
  thread_local std::string last;
  thread_local const char* last_flag = nullptr;
  if (last_flag && kind_line == last) return last_flag;
  last_flag = HasKeyword(kind_line, "land") || HasKeyword(kind_line, "gras") ? "1" : "0";
  last = kind_line;
  return last_flag;
}

// A vertex line: its fixed start, two numbers, the comma between them
// and the line end, at most kPointLineMax characters.
constexpr std::string_view kPointStart = "      LWMPoint ";
constexpr std::size_t kPointLineMax = kPointStart.size() + 2 * kNumberTextMax + 4;

// An empty line, the vertex lines of vertices 1..n and another empty line,
// composed straight into text.
void AppendVertexLines(std::string& text, PolygonList& p, int n) {
  const std::size_t from = text.size();
  text.resize(from + 4 + static_cast<std::size_t>(n) * kPointLineMax);
  char* const start = text.data();
  char* q = start + from;
  *q++ = '\r';
  *q++ = '\n';
  const float* xs = p.PolyX.Reach(n);
  const float* ys = p.PolyY.Reach(n);
  for (int i = 1; i <= n; ++i) {
    std::memcpy(q, kPointStart.data(), kPointStart.size());
    q = PutNumberText(q + kPointStart.size(), xs[i]);
    *q++ = ',';
    *q++ = ' ';
    q = PutNumberText(q, ys[i]);
    *q++ = '\r';
    *q++ = '\n';
  }
  *q++ = '\r';
  *q++ = '\n';
  text.resize(static_cast<std::size_t>(q - start));
}

// Whether vertices 1..n are the full square of an area as a fill record
// writes it, the record most outlines that span many areas consist of.
bool IsFullSquare(PolygonList& p, int n) {
  if (n != 4) return false;
  const float* xs = p.PolyX.Reach(n);
  const float* ys = p.PolyY.Reach(n);
  constexpr auto u = static_cast<float>(kAreaUnits);
  return xs[1] == 0 && ys[1] == 0 && xs[2] == u && ys[2] == 0 && xs[3] == u && ys[3] == u &&
         xs[4] == 0 && ys[4] == u;
}

// The lines behind a full square's kind line, as they were last written
// for the attributes of its polygon line: its polygon line, and the plain
// lines from there on (the polygon line among them when it is plain).
struct PreparedSquare {
  std::string attributes;
  TempLine poly_kind = TempLine::kPlain;
  std::string poly_line;
  std::string plain;
};

PreparedSquare& Prepared() {
  thread_local PreparedSquare prepared;
  return prepared;
}

void WritePreparedBody(RecordWriter& s, const PreparedSquare& square) {
  if (square.poly_kind != TempLine::kPlain)
    WriteTempLine(s.out, square.poly_line, square.poly_kind);
  s.out.Sink->PlainText().append(square.plain);
  s.out.Sink->PlainWritten();
}

// Whether no run of eight letters, as every marker word of the temporary
// files is, stands in text. The polygon line holds no other run so long
// (its fixed words are shorter, its numbers have none), so then it holds no
// marker word. The altitude changes once per block at most: the answer for
// the last text is kept.
bool WithoutLongWords(const std::string& text) {
  thread_local std::string last;
  thread_local bool last_answer = true;
  if (text == last) return last_answer;
  int run = 0;
  bool answer = true;
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    run = letter ? run + 1 : 0;
    if (run >= 8) answer = false;
  }
  last = text;
  last_answer = answer;
  return answer;
}

}  // namespace

void Strip(RecordValues& r, PolygonList& p) {
  if (r.iStu2 < 2) return;
  const int m = r.iStu2;
  float* poly_x = p.PolyX.Reach(m);
  float* poly_y = p.PolyY.Reach(m);
  // Every vertex is rounded before any is dropped: a vertex out of range
  // stops the run wherever it lies.
  for (int i = 1; i <= m; ++i) {
    poly_x[i] = RoundedInt16(poly_x[i], "polygon vertex x");
    poly_y[i] = RoundedInt16(poly_y[i], "polygon vertex y");
  }
  int kept = 0;
  for (int i = 1; i <= m; ++i) {
    if (kept > 0 && poly_x[i] == poly_x[kept] && poly_y[i] == poly_y[kept]) continue;
    ++kept;
    poly_x[kept] = poly_x[i];
    poly_y[kept] = poly_y[i];
  }
  r.iStu2 = kept;
}

void DropClosingVertex(RecordValues& r, const PolygonList& p) {
  if (r.iStu2 < 1) return;
  if (p.PolyX.Get(r.iStu2) == p.PolyX.Get(1) && p.PolyY.Get(r.iStu2) == p.PolyY.Get(1) &&
      r.iStu2 <= kMaxRecordVertices)
    --r.iStu2;
}

void WritePolygonHead(RecordWriter& s) {
  Strip(s.record, s.poly);
  DropClosingVertex(s.record, s.poly);
  if (TooFewToDraw(s.record)) return;

  Plain(s.out, "");
  // The draw line names one polygon, of three kinds of vertices, in the area.
  s.record.TplDrawPolygons.assign("        LWMDataAreaDrawPolygons  1, 3, 1, ");
  AppendNumberText(s.record.TplDrawPolygons, s.place.CelAreaX);
  s.record.TplDrawPolygons.append(", ");
  AppendNumberText(s.record.TplDrawPolygons, s.place.CelAreaY);
  WriteDrawLine(s.out, s.record.TplDrawPolygons, s.place.CelAreaX, s.place.CelAreaY);
  s.record.KindLine = KindLineFor(s.block, s.block.KindSel);
  WriteTempLine(s.out, s.record.KindLine, TempLine::kKind);
  s.record.LandFlag = LandFlagOf(s.record.KindLine);
}

void WritePolygonBody(RecordWriter& s) {
  Strip(s.record, s.poly);
  DropClosingVertex(s.record, s.poly);
  if (TooFewToDraw(s.record)) {
    s.record.iStu2 = 0;
    return;
  }

  s.record.Rest = 0;
  int n = s.record.iStu2;
  if (s.record.iStu2 > kMaxRecordVertices) {
    s.record.Rest = s.record.iStu2 - kMaxRecordVertices;
    n = kMaxRecordVertices;
  }
  if (s.block.Hoehe.empty()) s.block.Hoehe = "-9999";
  if (s.block.Frakt.empty()) s.block.Frakt = "0";
  s.record.PolyAttr.assign(s.record.LandFlag);
  s.record.PolyAttr.append(", ");
  s.record.PolyAttr.append(s.block.Hoehe);
  s.record.PolyAttr.append(", ");
  s.record.PolyAttr.append(s.block.Frakt);

  // A full square's lines are the same for every one of its attributes.
  PreparedSquare* square = IsFullSquare(s.poly, n) ? &Prepared() : nullptr;
  if (square && square->attributes == s.record.PolyAttr) {
    WritePreparedBody(s, *square);
    s.record.iStu2 = 0;
    return;
  }

  std::string& line = Scratch();
  if (n > kShortFormVertices) {
    line.assign("         LWMPoly2Ex 63, 0, ");
    line.append(s.record.PolyAttr);
    line.append(", ");
    AppendNumberText(line, static_cast<float>(n - kExtendedFormBase));
  } else {
    line.assign("         LWMPoly2 ");
    AppendNumberText(line, static_cast<float>(n));
    line.append(", 0, ");
    line.append(s.record.PolyAttr);
  }
  const TempLine poly_kind =
      WithoutLongWords(s.record.PolyAttr) ? TempLine::kPlain : TempLine::kNone;
  if (poly_kind != TempLine::kPlain) WriteTempLine(s.out, line, poly_kind);
  std::string& text = s.out.Sink->PlainText();
  const std::size_t from = text.size();
  if (poly_kind == TempLine::kPlain) {
    text.append(line);
    text.append("\r\n");
  }
  AppendVertexLines(text, s.poly, n);
  if (square) {
    square->attributes = s.record.PolyAttr;
    square->poly_kind = poly_kind;
    square->poly_line = line;
    square->plain.assign(text, from);
  }
  s.out.Sink->PlainWritten();

  if (s.record.Rest > 0) {
    // The last vertex written starts the next record, so the pieces join.
    for (int k = 1; k <= s.record.Rest + 1; ++k) {
      s.poly.PolyX[k] = s.poly.PolyX[kMaxRecordVertices - 1 + k];
      s.poly.PolyY[k] = s.poly.PolyY[kMaxRecordVertices - 1 + k];
    }
    s.record.iStu2 = s.record.Rest + 1;
  } else {
    s.record.iStu2 = 0;
  }
}

}  // namespace kav
