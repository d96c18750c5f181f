// The parts of the conversion state that the statement handlers own: the
// lines being handled, what the statements read so far say about the next
// ones, and the values of the current RefPoint; and their composition, what
// the statement handlers work on: those parts, the outline being clipped,
// which a RefPoint finishes (clip/clip_parts.h), and the files and
// console the input is read from and the records are written into.
#pragma once

#include <string>

#include "clip/clip_parts.h"
#include "lwm/lwm_parts.h"

namespace kav {

struct StatementLines {
  std::string CurLine;   // the line or statement being handled; handlers may rewrite it
  std::string NextLine;  // a further input line read by a handler
};

struct StatementContext {
  std::string FirstPoint;   // coordinates of a point list's first point, appended to close it
  int PointsArmed = 0;      // 1 after a kind comment: the next line with "point" is a point list
  int InvertFlag = 0;       // 1: the next point list is traced in reverse order
  std::string KindPending;  // last kind, coastline or road comment since the last RefPoint
  int BlockCount = 0;       // RefPoint statements handled
};

struct RefPointValues {
  float SFaktor = 0;  // scale of the current RefPoint
  double Lat = 0;     // its latitude, degrees, north positive
  double Lon = 0;     // its longitude, degrees, east positive
};

struct StatementParts : OutlineClip {
  StatementParts(Console& console, FileTable& file_table) : io(console, file_table) {}

  RecordFiles io;
  StatementLines lines;
  StatementContext context;
  RefPointValues ref;
};

}  // namespace kav
