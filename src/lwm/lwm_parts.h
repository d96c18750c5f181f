// The parts of the conversion state that the LWM writers own: the fixed and
// composed lines of the output file and the bounds its header covers, where
// a record lies, the kind line and altitude of its block, and the record
// being written; and their compositions. A RecordWriter is all a record
// writer touches: it holds neither the files nor the cell book, so a
// finisher beside the statement loop can write records into a log of its
// own. RecordFiles are what the records are written into: the numbered
// files and the console, with the cell book and the templates whose lines
// close and list the cells. Whoever writes records directly holds them: the
// statement loop, the writing thread of the finishers (clip/finish_pool.h)
// and the final assembly; a finisher of an outline has none of them. The
// threads that help with the writing are started through threads, once for
// the run.
#pragma once

#include <atomic>
#include <string>

#include "lwm/cell_book.h"
#include "lwm/record_sink.h"
#include "lwm/thread_starts.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/grow_list.h"

namespace kav {

struct Templates {
  std::string TplRule;          // rule line between sections
  std::string TplMacros;        // include line of the macros
  std::string TplHeaders;       // include line of the headers
  std::string TplComment;       // comment line with the covered position
  std::string TplBlank;         // blank line after it
  std::string TplBGLHeader;     // BGLHeader line with the covered bounds
  std::string TplLWMHeader;     // label of the LWM header
  std::string TplFileHeader;    // LWMFileHeader line
  std::string TplLWMStart;      // label where the cell data start
  std::string TplDatamark0;     // label before the first cell's data
  std::string TplIndexStart;    // label of the cell index
  std::string TplIndexHeader;   // LWMIndexHeader line with the cell count
  std::string TplIndexData;     // label of the index entries
  std::string TplIndexEntry;    // index entry of one cell
  std::string TplLWMEnd;        // label after the data
  std::string CellLabel;        // Cellv label of the index entry being written
};

struct HeaderValues {
  // Bounds of the cells written, as SortCells found them.
  float MinCellX = 0, MinCellY = 0, MaxCellX = 0, MaxCellY = 0;
  // Edges of the BGLHeader line, from those bounds.
  float LatTop = 0, LatLow = 0, LonEast = 0, LonWest = 0;
};

struct RecordValues {
  // Points in the polygon list of a record; while an outline is traced,
  // points in its trace (0: nothing open).
  int iStu2 = 0;
  char LandFlag = '0';    // '1' for land, '0' for water, from the kind line of the record
  int Rest = 0;           // vertices beyond its limit, carried into the next record
  bool Stripped = false;  // the head left vertices 1..iStu2 rounded and stripped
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

struct RecordFiles {
  RecordFiles(Console& console, FileTable& file_table)
      : con(console), files(file_table), threads(console) {}

  CellBook book;
  Templates tpl;
  Console& con;
  FileTable& files;
  ThreadStarts threads;  // every thread the run starts
  // When set, counts the polygon records written into TEMP.TMP, also by
  // the writing thread of the finishers (clip/finish_pool.h).
  std::atomic<long>* RecordTally = nullptr;
};

}  // namespace kav
