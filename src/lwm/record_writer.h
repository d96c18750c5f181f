// What the polygon records of an outline are written from: where the record
// lies, the kind line and altitude of its block, and the record itself,
// with the sink it goes to. This is all a record writer touches; it holds
// neither the files nor the cell book (lwm/record_files.h), so a finisher
// beside the statement loop can write records into a log of its own.
#pragma once

#include <string>

#include "lwm/record_sink.h"
#include "platform/grow_list.h"

namespace kav {

struct RecordValues {
  // Points in the polygon list of a record; while an outline is traced,
  // points in its trace (0: nothing open).
  int iStu2 = 0;
  std::string TplDrawPolygons;  // draw line of the record
  std::string KindLine;  // kind line of the record
  std::string LandFlag;  // "1" for land, "0" for water
  std::string PolyAttr;  // land flag, altitude and fraction of its polygon line
  int Rest = 0;          // vertices beyond its limit, carried into the next record
};

struct PolygonList {
  GrowList<float> PolyX, PolyY;  // vertices 1..iStu2 of the record being written
};

struct RecordPlace {
  float XCellP = 0, YCellP = 0;      // point coordinates of the vertex being placed
  float XCell = 0, YCell = 0;        // cell of the record area
  float CelAreaX = 0, CelAreaY = 0;  // area of the polygon being built inside its cell
  float CelAOldX = 0, CelAOldY = 0;  // the record area the points are measured against
};

// Set by the kind comments and the RefPoint statements; every polygon record
// of a block carries them.
struct BlockAttributes {
  std::string KindCur;   // kind comment line of the current block
  std::string KindPrev;  // kind comment line of the block before it
  int KindSel = 0;       // 1: polygon records take KindPrev, otherwise KindCur
  std::string Hoehe;     // altitude text of the current RefPoint
  std::string Frakt;     // its altitude fraction text, in 1/128 m
};

// The kind line of the polygon records written with kind selection kind_sel.
inline const std::string& KindLineFor(const BlockAttributes& b, int kind_sel) {
  return kind_sel == 1 ? b.KindPrev : b.KindCur;
}

struct RecordWriter {
  RecordPlace place;
  BlockAttributes block;
  RecordValues record;
  PolygonList poly;
  RecordOutput out;
};

}  // namespace kav
