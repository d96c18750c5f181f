/*
 * Composes the fixed lines that open the output file and the bounds they state. InitTemplates must
 * run before either writer, and SetHeaderValues before WriteFileHeader, which turns the bounds
 * into text. WriteFileHeader also stores the composed comment and BGLHeader lines back into the
 * templates.
 */
#include "lwm/templates.h"

#include <cmath>

#include "platform/work_files.h"
#include "platform/text.h"
#include "lwm/number_text.h"

namespace kav {

namespace {

// Grid size around the globe.
constexpr double kColumns = 768;
constexpr double kRows = 512;

void Out(FileTable& files, const std::string& line) { files.WriteLine(kOutputFile, line); }

// Rounds down for negatives too (-3.2 gives -4), so western and southern bounds move outward.
float Floor(double v) { return static_cast<float>(std::floor(v)); }

}  // namespace

void InitTemplates(Templates& t) {
  t.TplRule = "; " + std::string(105, '-');
  t.TplMacros = "include TDFMacros.inc";
  t.TplHeaders = "include TDFHeaders.inc";
  t.TplComment = ";  LWM Method1 LWM-Masks 47.5  8.5";
  t.TplBlank = " ";
  t.TplLWMHeader = "LWMHeader   label   word";
  t.TplFileHeader = "    LWMFileHeader 513, LWMIndexStart, LWMStart, LWMEnd";
  t.TplLWMStart = "LWMStart        label   word";
  t.TplDatamark0 = "    datamark_v0 label   word";
  t.TplIndexStart = "    LWMIndexStart   label   word";
  t.TplIndexData = "    LWMIndexData    label   word";
  t.TplLWMEnd = "LWMEnd      label   word";
}

void SetHeaderValues(HeaderValues& h) {
  // A column spans 360/768 = 0.46875 degrees: column 402 gives 188.4375 - 180 = 8.4375.
  h.LonEast = static_cast<float>(h.MaxCellX * 360.0 / kColumns - 180.0);
  h.LonWest = static_cast<float>(h.MinCellX * 360.0 / kColumns - 180.0);
  // Rows count southward from the pole, so the largest row gives the lowest latitude: row 128
  // gives 90 - 45 = 45.
  h.LatLow = static_cast<float>(90.0 - h.MaxCellY * 180.0 / kRows);
  h.LatTop = static_cast<float>(90.0 - h.MinCellY * 180.0 / kRows);
}

void WriteFileHeader(FileTable& files, Templates& tpl, const HeaderValues& h) {
  Out(files, tpl.TplRule);
  Out(files, tpl.TplMacros);
  Out(files, tpl.TplHeaders);
  Out(files, tpl.TplRule);

  // The first 24 characters end with "LWM-Masks", so the position behind them is replaced; the
  // count must follow any change to that text.
  tpl.TplComment = Left(tpl.TplComment, 24) + Left(NumberText(h.LatLow), 10) + "  " +
                   Left(NumberText(h.LonEast), 10);
  Out(files, tpl.TplComment);
  Out(files, tpl.TplBlank);

  // The bounds reach one degree beyond the covered cells on every side.
  const float north = Floor(h.LatTop + 0.5) + 1;
  const float south = Floor(h.LatLow) - 1;
  // LonEast is a west edge; adding 0.5 first clears the column's own width. 8.4375 gives 9, beyond
  // its east edge at 8.90625.
  const float east = Floor(h.LonEast + 0.5) + 1;
  const float west = Floor(h.LonWest) - 1;
  tpl.TplBGLHeader = "BGLHeader " + NumberText(north) + ", " + NumberText(south) + ", " +
                     NumberText(east) + ", " + NumberText(west) + ", LWMHeader, TerrainHeaderStart";
  Out(files, tpl.TplBGLHeader);
  Out(files, "");
}

void WriteLWMHeader(FileTable& files, const Templates& tpl) {
  Out(files, tpl.TplLWMHeader);
  Out(files, tpl.TplFileHeader);
  Out(files, "");
  Out(files, tpl.TplLWMStart);
  Out(files, tpl.TplRule);
  // The label before the first cell's data; the index refers to it.
  Out(files, tpl.TplDatamark0);
  Out(files, "");
}

}  // namespace kav
