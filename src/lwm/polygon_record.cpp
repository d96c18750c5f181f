#include "lwm/polygon_record.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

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

// The polygon line is put together here, so that writing it needs no new
// string each time.
std::string& Scratch() {
  thread_local std::string line;
  return line;
}

bool TooFewToDraw(const RecordValues& r) { return r.iStu2 < 3; }

// Whether a and b hold the same text. The texts compared for every record
// (kind line, altitude, fraction) are short: they are compared here
// without a call.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return a == b;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k]) return false;
  return true;
}

// The land flag of the kind line text: land and grass are drawn as land.
// The kind line changes once per block at most: the answer for the last
// text is kept.
char LandFlagOf(const std::string& kind_line) {
  thread_local std::string last;
  thread_local char last_flag = 0;
  if (last_flag && SameText(kind_line, last)) return last_flag;
  last_flag = HasKeyword(kind_line, "land") || HasKeyword(kind_line, "gras") ? '1' : '0';
  last = kind_line;
  return last_flag;
}

// A record's draw line: its fixed start and the area's column and row.
constexpr std::string_view kDrawStart = "        LWMDataAreaDrawPolygons  1, 3, 1, ";
constexpr std::size_t kDrawLineMax = kDrawStart.size() + 2 * kNumberTextMax + 2;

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
    q = PutNumberPair(q + kPointStart.size(), xs[i], ys[i]);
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

// The same, and stripping would leave it as it is: none of its zeros is a
// negative zero, which the rounding makes zero.
bool IsStrippedFullSquare(PolygonList& p, int n) {
  if (!IsFullSquare(p, n)) return false;
  const float* xs = p.PolyX.Reach(n);
  const float* ys = p.PolyY.Reach(n);
  return !std::signbit(xs[1]) && !std::signbit(ys[1]) && !std::signbit(ys[2]) &&
         !std::signbit(xs[4]);
}

// Whether no run of eight letters, as every marker word of the temporary
// files is, stands in text. The polygon line holds no other run so long
// (its fixed words are shorter, its numbers have none), so then it holds no
// marker word.
bool WithoutLongWords(std::string_view text) {
  int run = 0;
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    run = letter ? run + 1 : 0;
    if (run >= 8) return false;
  }
  return true;
}

// The attributes of a polygon line, as they were last put together in this
// thread from the land flag, altitude and fraction: the altitude changes
// once per block at most. Kept with them: whether the polygon line is
// plain, and the lines behind a full square's kind line once one was
// written with them.
struct PolygonAttributes {
  char land_flag = 0;  // 0: none put together yet
  std::string hoehe, frakt;
  std::string text;  // land flag, altitude and fraction, as the polygon line holds them
  TempLine poly_kind = TempLine::kPlain;
  // A full square's polygon line, and the plain lines from there on (the
  // polygon line among them when it is plain).
  bool square_ready = false;
  std::string square_poly_line;
  std::string square_plain;
};

PolygonAttributes& AttributesOf(char land_flag, const std::string& hoehe,
                                const std::string& frakt) {
  thread_local PolygonAttributes a;
  if (a.land_flag == land_flag && SameText(a.hoehe, hoehe) && SameText(a.frakt, frakt)) return a;
  a.land_flag = land_flag;
  a.hoehe = hoehe;
  a.frakt = frakt;
  a.text.assign(1, land_flag);
  a.text.append(", ");
  a.text.append(hoehe);
  a.text.append(", ");
  a.text.append(frakt);
  a.poly_kind = WithoutLongWords(a.text) ? TempLine::kPlain : TempLine::kNone;
  a.square_ready = false;
  return a;
}

// Notes the lines of a full square just written with attributes a.
void KeepSquareLines(PolygonAttributes& a, const std::string& poly_line, std::string_view plain) {
  a.square_poly_line = poly_line;
  a.square_plain.assign(plain);
  a.square_ready = true;
}

// A record's draw line, which names one polygon, of three kinds of
// vertices, in the area s.place names.
void WriteDrawLineOf(RecordWriter& s) {
  char draw[kDrawLineMax];
  std::memcpy(draw, kDrawStart.data(), kDrawStart.size());
  const char* const q = PutNumberPair(draw + kDrawStart.size(), s.place.CelAreaX, s.place.CelAreaY);
  WriteDrawLine(s.out, std::string_view(draw, static_cast<std::size_t>(q - draw)), s.place.CelAreaX,
                s.place.CelAreaY);
}

void WriteSquareLines(RecordWriter& s, const PolygonAttributes& a) {
  if (a.poly_kind != TempLine::kPlain) WriteTempLine(s.out, a.square_poly_line, a.poly_kind);
  s.out.Sink->PlainLines(a.square_plain);
}

// Whether vertices 1..m are all whole 16-bit values already, as nearly
// all are; then rounding them changes none. The test takes no call and no
// branch per vertex.
bool AllWhole16(const float* xs, const float* ys, int m) {
  auto whole16 = [](float v) {
    // Out of range or no number at all: a value that is not whole stands
    // in, so that the conversion is defined.
    const float in_range = v >= -32768.0f && v <= 32767.0f ? v : 0.5f;
    return static_cast<float>(static_cast<int>(in_range)) == in_range;
  };
  bool all = true;
  for (int i = 1; i <= m; ++i) all &= whole16(xs[i]) & whole16(ys[i]);
  return all;
}

}  // namespace

void Strip(RecordValues& r, PolygonList& p) {
  if (r.iStu2 < 2) return;
  const int m = r.iStu2;
  float* poly_x = p.PolyX.Reach(m);
  float* poly_y = p.PolyY.Reach(m);
  if (!AllWhole16(poly_x, poly_y, m)) {
    // Every vertex is rounded before any is dropped: a vertex out of range
    // stops the run wherever it lies.
    for (int i = 1; i <= m; ++i) {
      poly_x[i] = RoundedInt16(poly_x[i], "polygon vertex x");
      poly_y[i] = RoundedInt16(poly_y[i], "polygon vertex y");
    }
  }
  // Whole values are what the rounding gives, but for a negative zero,
  // which it makes zero; adding zero does the same.
  int kept = 1;
  poly_x[1] += 0.0f;
  poly_y[1] += 0.0f;
  for (int i = 2; i <= m; ++i) {
    const float x = poly_x[i] + 0.0f, y = poly_y[i] + 0.0f;
    if (x == poly_x[kept] && y == poly_y[kept]) continue;
    ++kept;
    poly_x[kept] = x;
    poly_y[kept] = y;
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
  // A full square as the fill records write it is left as stripping leaves
  // it: its vertices are whole and distinct, its last is not its first.
  if (!IsStrippedFullSquare(s.poly, s.record.iStu2)) {
    Strip(s.record, s.poly);
    DropClosingVertex(s.record, s.poly);
  }
  WriteStrippedPolygonHead(s);
}

void WriteStrippedPolygonHead(RecordWriter& s) {
  // Stripping again would change nothing: no two neighbours are equal, so
  // the last vertex is not the first one once more.
  s.record.Stripped = true;
  if (TooFewToDraw(s.record)) return;

  Plain(s.out, "");
  WriteDrawLineOf(s);
  const std::string& kind_line = KindLineFor(s.block, s.block.KindSel);
  WriteTempLine(s.out, kind_line, TempLine::kKind);
  s.record.LandFlag = LandFlagOf(kind_line);
}

void WritePolygonBody(RecordWriter& s) {
  if (!std::exchange(s.record.Stripped, false)) {
    Strip(s.record, s.poly);
    DropClosingVertex(s.record, s.poly);
  }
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
  PolygonAttributes& attr = AttributesOf(s.record.LandFlag, s.block.Hoehe, s.block.Frakt);

  // A full square's lines are the same for every one of its attributes.
  const bool square = IsFullSquare(s.poly, n);
  if (square && attr.square_ready) {
    WriteSquareLines(s, attr);
    s.record.iStu2 = 0;
    return;
  }

  std::string& line = Scratch();
  if (n > kShortFormVertices) {
    line.assign("         LWMPoly2Ex 63, 0, ");
    line.append(attr.text);
    line.append(", ");
    AppendNumberText(line, static_cast<float>(n - kExtendedFormBase));
  } else {
    line.assign("         LWMPoly2 ");
    AppendNumberText(line, static_cast<float>(n));
    line.append(", 0, ");
    line.append(attr.text);
  }
  if (attr.poly_kind != TempLine::kPlain) WriteTempLine(s.out, line, attr.poly_kind);
  std::string& text = s.out.Sink->PlainText();
  const std::size_t from = text.size();
  if (attr.poly_kind == TempLine::kPlain) {
    text.append(line);
    text.append("\r\n");
  }
  AppendVertexLines(text, s.poly, n);
  if (square) KeepSquareLines(attr, line, std::string_view(text).substr(from));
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

void FullSquares::Write(RecordWriter& s, bool next_here) {
  if (!ready_) {
    constexpr auto u = static_cast<float>(kAreaUnits);
    float* xs = s.poly.PolyX.Reach(4);
    float* ys = s.poly.PolyY.Reach(4);
    xs[1] = 0, ys[1] = 0, xs[2] = u, ys[2] = 0, xs[3] = u, ys[3] = u, xs[4] = 0, ys[4] = u;
    s.record.iStu2 = 4;
    WritePolygonHead(s);
    WritePolygonBody(s);
    // A full square leaves its lines in the attributes it was written with.
    const PolygonAttributes& a = AttributesOf(s.record.LandFlag, s.block.Hoehe, s.block.Frakt);
    if (!a.square_ready) return;
    kind_line_ = &KindLineFor(s.block, s.block.KindSel);
    poly_kind_ = a.poly_kind;
    poly_line_ = a.square_poly_line;
    plain_and_empty_ = a.square_plain;
    plain_and_empty_.append("\r\n");
    ready_ = true;
    return;
  }
  // What the first one left in s (vertices, flags, attributes) holds for
  // this one too.
  if (!std::exchange(empty_written_, false)) Plain(s.out, "");
  WriteDrawLineOf(s);
  WriteTempLine(s.out, *kind_line_, TempLine::kKind);
  if (poly_kind_ != TempLine::kPlain) WriteTempLine(s.out, poly_line_, poly_kind_);
  // Plain lines are noted alike, written one by one or together.
  std::string_view plain = plain_and_empty_;
  if (next_here)
    empty_written_ = true;
  else
    plain.remove_suffix(2);
  s.out.Sink->PlainLines(plain);
}

}  // namespace kav
