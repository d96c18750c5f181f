// The parts of the conversion state that the outline handlers own: the
// constants of the grid, the trace of the current outline, and the values
// of one continuation with its densified and RoadLineTo points; and their
// composition, what the outline handlers work on: those parts and the
// statements composition (statements/statement_parts.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/grow_list.h"
#include "statements/statement_parts.h"

namespace kav {

struct GridConstants {
  float Pi = 0;             // degrees to radians
  double MetPerDegLon = 0;  // metres per degree of longitude on the equator
  double MetPerDegLat = 0;  // metres per degree of latitude
  float GridDiv = 0;        // fine-grid divisions per area side
};

struct OutlineTrace {
  double MetPerDegLonRef = 0;         // metres per degree of longitude at the RefPoint latitude
  double XStaPos1 = 0, YStaPos1 = 0;  // longitude and latitude of the previous vertex
  // Whether continuations have an outline to extend: 1 after a start, 0
  // before the first start of the run, -1 after a start that was refused
  // (its continuations are dropped without a warning of their own).
  int OutlineOpen = 0;
};

struct ContinuationValues {
  float Xcont = 0, YCont = 0;      // offsets of the continuation, in metres before scaling
  float Xcont1 = 0, YCont1 = 0;    // the same, scaled by SFaktor
  double XContPos = 0, YContPos = 0;  // longitude and latitude of the continuation vertex
  float Xanf = 0, Xend = 0, Yanf = 0, Yend = 0;  // fine-grid lines at the segment's two ends
  float XStep = 0, YStep = 0;      // direction of the walk over the fine-grid lines
  double Aa = 0, Bb = 0;           // slope and intercept of the segment in degrees
  int jj = 0;                      // intermediate points found so far
  double Xtemp = 0, Ytemp = 0;     // position of the fine-grid line being crossed
  int nLineTo = 0;                 // vertices of the RoadLineTo statement
};

struct ContinuationPoints {
  GrowList<double> XPunkt, YPunkt;          // intermediate points of a continuation, in degrees
  // The coordinate fields of a RoadLineTo traced in inverted order, views
  // into the statement text (NextLine), valid while it stays unchanged.
  GrowList<std::string_view> XLineTo, YLineTo;
};


struct OutlineParts : StatementParts {
  OutlineParts(Console& console, FileTable& file_table) : StatementParts(console, file_table) {}

  GridConstants grid;
  OutlineTrace trace;
  ContinuationValues cont;
  ContinuationPoints points;
};

}  // namespace kav
