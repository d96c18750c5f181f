#include "lwm/templates.h"

#include <cmath>

#include "driver/text.h"
#include "lwm/number_text.h"

namespace kav {

namespace {

// Grid size around the globe.
constexpr double kColumns = 768;
constexpr double kRows = 512;

void Out(State& s, const std::string& line) { s.files.WriteLine(kOutputFile, line); }

float Floor(double v) { return static_cast<float>(std::floor(v)); }

}  // namespace

void InitTemplates(State& s) {
  s.TplRule = "; " + std::string(105, '-');
  s.TplMacros = "include TDFMacros.inc";
  s.TplHeaders = "include TDFHeaders.inc";
  s.TplComment = ";  LWM Method1 LWM-Masks 47.5  8.5";
  s.TplBlank = " ";
  s.TplLWMHeader = "LWMHeader   label   word";
  s.TplFileHeader = "    LWMFileHeader 513, LWMIndexStart, LWMStart, LWMEnd";
  s.TplLWMStart = "LWMStart        label   word";
  s.TplDatamark0 = "    datamark_v0 label   word";
  s.TplIndexStart = "    LWMIndexStart   label   word";
  s.TplIndexData = "    LWMIndexData    label   word";
  s.TplLWMEnd = "LWMEnd      label   word";
}

void SetHeaderValues(State& s) {
  s.LonEast = static_cast<float>(s.MaxCellX * 360.0 / kColumns - 180.0);
  s.LonWest = static_cast<float>(s.MinCellX * 360.0 / kColumns - 180.0);
  s.LatLow = static_cast<float>(90.0 - s.MaxCellY * 180.0 / kRows);
  s.LatTop = static_cast<float>(90.0 - s.MinCellY * 180.0 / kRows);
}

void WriteFileHeader(State& s) {
  Out(s, s.TplRule);
  Out(s, s.TplMacros);
  Out(s, s.TplHeaders);
  Out(s, s.TplRule);

  s.TplComment = Left(s.TplComment, 24) + Left(NumberText(s.LatLow), 10) + "  " +
                 Left(NumberText(s.LonEast), 10);
  Out(s, s.TplComment);
  Out(s, s.TplBlank);

  // The bounds reach one degree beyond the covered cells on every side.
  const float north = Floor(s.LatTop + 0.5) + 1;
  const float south = Floor(s.LatLow) - 1;
  const float east = Floor(s.LonEast + 0.5) + 1;
  const float west = Floor(s.LonWest) - 1;
  s.TplBGLHeader = "BGLHeader " + NumberText(north) + ", " + NumberText(south) + ", " +
                   NumberText(east) + ", " + NumberText(west) +
                   ", LWMHeader, TerrainHeaderStart";
  Out(s, s.TplBGLHeader);
  Out(s, "");
}

void WriteLWMHeader(State& s) {
  Out(s, s.TplLWMHeader);
  Out(s, s.TplFileHeader);
  Out(s, "");
  Out(s, s.TplLWMStart);
  Out(s, s.TplRule);
  // The label before the first cell's data; the index refers to it.
  Out(s, s.TplDatamark0);
  Out(s, "");
}

}  // namespace kav
