#include "lwm/polygon_record.h"

#include "driver/text.h"
#include "lwm/number_text.h"
#include "lwm/whole_number.h"

namespace kav {

namespace {

// The polygon line names at most this many vertices in its short form.
constexpr int kShortFormVertices = 62;
constexpr int kExtendedFormBase = 63;

void Temp(State& s, const std::string& line) { s.files.WriteLine(kTempFile, line); }

bool TooFewToDraw(const State& s) { return s.iStu2 < 3; }

}  // namespace

void Strip(State& s) {
  if (s.iStu2 < 2) return;
  const int m = s.iStu2;
  for (int i = 1; i <= m; ++i) {
    s.WorkX[i] = RoundedInt16(s.PolyX[i], "polygon vertex x");
    s.WorkY[i] = RoundedInt16(s.PolyY[i], "polygon vertex y");
  }
  int kept = 0;
  for (int i = 1; i <= m; ++i) {
    if (kept > 0 && s.WorkX[i] == s.PolyX[kept] && s.WorkY[i] == s.PolyY[kept]) continue;
    ++kept;
    s.PolyX[kept] = s.WorkX[i];
    s.PolyY[kept] = s.WorkY[i];
  }
  s.iStu2 = kept;
}

void DropClosingVertex(State& s) {
  if (s.iStu2 < 1) return;
  if (s.PolyX[s.iStu2] == s.PolyX[1] && s.PolyY[s.iStu2] == s.PolyY[1] &&
      s.iStu2 <= kMaxRecordVertices)
    --s.iStu2;
}

void WritePolygonHead(State& s) {
  Strip(s);
  DropClosingVertex(s);
  if (TooFewToDraw(s)) return;

  Temp(s, "");
  s.TplDrawPolygons = "        LWMDataAreaDrawPolygons " + NumberText(1) + ", 3, 1, " +
                      NumberText(s.CelAreaX) + ", " + NumberText(s.CelAreaY);
  Temp(s, s.TplDrawPolygons);
  s.KindLine = s.KindSel == 1 ? s.KindPrev : s.KindCur;
  Temp(s, s.KindLine);
  s.LandFlag = HasKeyword(s.KindLine, "land") || HasKeyword(s.KindLine, "gras") ? "1" : "0";
}

void WritePolygonBody(State& s) {
  Strip(s);
  DropClosingVertex(s);
  if (TooFewToDraw(s)) {
    s.iStu2 = 0;
    return;
  }

  s.Rest = 0;
  int n = s.iStu2;
  if (s.iStu2 > kMaxRecordVertices) {
    s.Rest = s.iStu2 - kMaxRecordVertices;
    n = kMaxRecordVertices;
  }
  if (s.Hoehe.empty()) s.Hoehe = "-9999";
  if (s.Frakt.empty()) s.Frakt = "0";
  s.PolyAttr = s.LandFlag + ", " + s.Hoehe + ", " + s.Frakt;

  if (n > kShortFormVertices)
    Temp(s, "         LWMPoly2Ex 63, 0, " + s.PolyAttr + ", " +
                NumberText(static_cast<float>(n - kExtendedFormBase)));
  else
    Temp(s, "         LWMPoly2 " + NumberText(static_cast<float>(n)) + ", 0, " + s.PolyAttr);
  Temp(s, "");
  std::string line;
  for (int i = 1; i <= n; ++i) {
    line.assign("      LWMPoint ");
    AppendNumberText(line, s.PolyX[i]);
    line.append(", ");
    AppendNumberText(line, s.PolyY[i]);
    Temp(s, line);
  }
  Temp(s, "");

  if (s.Rest > 0) {
    // The last vertex written starts the next record, so the pieces join.
    for (int k = 1; k <= s.Rest + 1; ++k) {
      s.PolyX[k] = s.PolyX[kMaxRecordVertices - 1 + k];
      s.PolyY[k] = s.PolyY[kMaxRecordVertices - 1 + k];
    }
    s.iStu2 = s.Rest + 1;
  } else {
    s.iStu2 = 0;
  }
}

}  // namespace kav
