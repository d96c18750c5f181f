#include "outline/start.h"

#include <cmath>

#include "clip/area_clip.h"
#include "clip/finish.h"
#include "platform/text.h"
#include "lwm/cells.h"
#include "outline/grid.h"
#include "statements/complete_statement.h"
#include "statements/input_lines.h"

namespace kav {

namespace {

// The RRStart fields kind, width, x, altitude and y end at the blanks
// b1 .. b4 and the first ")" behind b4; b0 is the blank that opens them.
struct StartFields {
  std::size_t b[5] = {0, 0, 0, 0, 0};
  std::size_t close = 0;

  explicit StartFields(const std::string& line) {
    const std::size_t open = Pos(line, "(");
    b[0] = Pos(line, " ", open + 1);
    // An argument written right behind the "(" is still the first field.
    if (b[0] > open + 1) b[0] = open;
    for (int k = 1; k <= 4; ++k) b[k] = BlankAfter(line, b[k - 1]);
    close = b[4] == 0 ? 0 : Pos(line, ")", b[4] + 1);
    complete = close > 0 && close == Pos(line, ")", open + 1) &&
               Between(line, b[4] + 1, close).find_first_not_of(' ') != std::string::npos;
  }
  // All five fields stand before the first ")" of the argument list; with
  // four, the fifth border would be the blank in front of the ")".
  bool complete = false;
};

// Metres per degree of longitude vanish at the poles, where no east-west
// offset can be turned into a longitude.
bool AtPole(double lat) { return std::fabs(lat) >= 90; }

void RefuseOutline(RecordOutput& out, OutlineTrace& t, long line, const std::string& why) {
  Warn(out, line, why + "; the outline is skipped");
  t.OutlineOpen = -1;
}

// Places the vertex XStaPos1, YStaPos1 on the grid, makes its area the
// record area and its cell the record cell, and opens a polygon list that
// holds this one point.
void PlaceFirstVertex(OutlineParts& s) {
  LocateVertex(s.trace.XStaPos1, s.trace.YStaPos1, s.place.XCellP, s.place.YCellP, s.place.XCell,
               s.place.YCell, s.place.CelAreaX, s.place.CelAreaY);
  s.place.CelAOldX = s.place.CelAreaX;
  s.place.CelAOldY = s.place.CelAreaY;
  EnterRecordCell(s.out, s.place.XCell, s.place.YCell);
  BeginTrace({s.place.XCell, s.place.YCell, s.place.CelAOldX, s.place.CelAOldY, s.place.XCellP,
              s.place.YCellP},
             s.block.KindCur, s.clip, s.traced, s.record);
}

}  // namespace

double MetPerDegLonAt(const GridConstants& g, double lat) {
  return std::cos(static_cast<double>(g.Pi) * lat / 180) * g.MetPerDegLon;
}

void ResumeOutline(OutlineParts& s) {
  PlaceFirstVertex(s);
  // The piece begins at that vertex: it belongs to its outline too.
  if (s.source.OutlineLon.empty()) s.source.Add(s.trace.XStaPos1, s.trace.YStaPos1);
}

void RewriteStart(OutlineParts& s) {
  CompleteStatement(s);
  const std::size_t open = Pos(s.lines.CurLine, "(");
  const std::string kind = HasKeyword(s.lines.CurLine, "riverstart") ? "5" : "3";
  s.lines.CurLine = "     RRStart( " + kind + Mid(s.lines.CurLine, open + 1);
  StartOutline(s);
}

void StartOutline(OutlineParts& s) {
  const long line = InputLine(s.io.files);
  CompleteStatement(s);
  const StartFields f(s.lines.CurLine);
  if (!f.complete) {
    RefuseOutline(s.out, s.trace, line, "outline start with fewer than five arguments");
    return;
  }
  const float x_sta = static_cast<float>(ReadNumber(Between(s.lines.CurLine, f.b[2], f.b[3])));
  const float y_sta = static_cast<float>(ReadNumber(Between(s.lines.CurLine, f.b[4], f.close)));
  if (AtPole(s.ref.Lat)) {
    RefuseOutline(s.out, s.trace, line,
                  "outline start with a reference latitude of 90 degrees or more north or south, "
                  "where an east offset has no longitude");
    return;
  }
  const double met_per_deg_lon_ref = MetPerDegLonAt(s.grid, s.ref.Lat);
  const double lon = static_cast<double>(x_sta) * s.ref.SFaktor / met_per_deg_lon_ref + s.ref.Lon;
  const double lat = static_cast<double>(y_sta) * s.ref.SFaktor / s.grid.MetPerDegLat + s.ref.Lat;
  if (!OnGlobe(lon, lat)) {
    RefuseOutline(s.out, s.trace, line, "outline start vertex lies beyond the globe");
    return;
  }
  s.trace.MetPerDegLonRef = met_per_deg_lon_ref;
  s.trace.XStaPos1 = lon;
  s.trace.YStaPos1 = lat;

  // The previous outline goes into the block of the record cell before that changes.
  FlushOutline(s, 0);
  PlaceFirstVertex(s);
  s.trace.OutlineOpen = 1;
  s.clip.OutlineLine = InputLine(s.io.files);
  s.source.Add(s.trace.XStaPos1, s.trace.YStaPos1);
}

}  // namespace kav
