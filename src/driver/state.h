// The conversion state: one record of named fields shared by every procedure
// of a run, with the console and the numbered files it works through.
// Single fields are float, double fields double, 16-bit fields int16_t.
// Counters, list positions and 0/1 flags are whole numbers far below 2^24,
// where float and int hold the same values; they are kept as int.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "driver/console.h"
#include "driver/files.h"
#include "platform/grow_list.h"
#include "driver/work_files.h"
#include "lwm/record_sink.h"

namespace kav {

struct TempIndex;
class FinishPool;
struct State;

// The values of the state: everything but the console, the files, the
// input lines and the lists, so that a finisher working on its own copy of
// an outline (clip/finish_pool.h) can take them over in one assignment.
struct StateValues {
  // Constants set at start-up.
  float Pi = 0;
  double MetPerDegLon = 0;
  double MetPerDegLat = 0;
  float GridDiv = 0;

  // Dialogue and files.
  std::string InFileName;
  std::string OutName;
  // Whether the report ends with a pause that waits for Enter.
  bool PauseAfterReport = true;

  // Statement context.
  std::string FirstPoint;
  int PointsArmed = 0;
  int InvertFlag = 0;
  std::string KindPending;
  std::string KindCur;
  std::string KindPrev;
  int KindSel = 0;
  int BlockCount = 0;

  // Reference point.
  float SFaktor = 0;
  double Lat = 0;
  double Lon = 0;
  std::string Hoehe;
  std::string Frakt;

  // Outline trace.
  double MetPerDegLonRef = 0;
  double XStaPos1 = 0, YStaPos1 = 0;
  float XCellP = 0, YCellP = 0;
  float XCell = 0, YCell = 0;
  float CelAreaX = 0, CelAreaY = 0;
  float CelAOldX = 0, CelAOldY = 0;
  float XCelOld = 0, YCelOld = 0;
  // Whether continuations have an outline to extend: 1 after a start, 0
  // before the first start of the run, -1 after a start that was refused
  // (its continuations are dropped without a warning of their own).
  int OutlineOpen = 0;

  // Values of one continuation.
  float Xcont = 0, YCont = 0, Xcont1 = 0, YCont1 = 0;
  double XContPos = 0, YContPos = 0;
  float Xanf = 0, Xend = 0, Yanf = 0, Yend = 0;
  float XStep = 0, YStep = 0;
  double Aa = 0, Bb = 0;
  int jj = 0;
  double Xtemp = 0, Ytemp = 0;

  // RoadLineTo.
  int nLineTo = 0;

  // Points in the polygon list of a record; while an outline is traced,
  // points in its trace (0: nothing open).
  int iStu2 = 0;

  // The trace of the current outline (clip/area_clip.h): the global column
  // and row of the area it began in, whether a point lies beyond that area,
  // and the kind line of the block it is traced in.
  std::int64_t TraceCol = 0, TraceRow = 0;
  int TraceLeft = 0;
  std::string TraceKindCur;

  // The outline being traced, for warnings and for viewers: the input line
  // of its start statement and its vertices in degrees.
  long OutlineLine = 0;
  std::vector<double> OutlineLon, OutlineLat;
  // Called by the finisher of every outline that has vertices, before its
  // records are written; lets a viewer collect the source outlines.
  std::function<void(const State&)> OnOutlineFinished;
  // Whether the areas an outline encloses without touching them are filled;
  // tests turn it off to compare with what the clipping alone writes.
  bool FillEnclosed = true;
  // Called for every point handed to the clipping, by the tracing and by
  // the remainder loop alike; lets a test harness bound the work it spends
  // on one input.
  std::function<void(const State&)> OnClipPoint;

  // Cell and area lists.
  int CellCount = 0;
  int CellPosCount = 0;
  int iArea = 0;
  float MinCellX = 0, MinCellY = 0, MaxCellX = 0, MaxCellY = 0;
  float LatTop = 0, LatLow = 0, LonEast = 0, LonWest = 0;

  // Output text.
  std::string TplRule, TplMacros, TplHeaders, TplComment, TplBlank, TplBGLHeader;
  std::string TplLWMHeader, TplFileHeader, TplLWMStart, TplDatamark0;
  std::string TplDrawPolygons, PolyAttr, TplDatamark, TplCellEqu;
  std::string TplIndexStart, TplIndexHeader, TplIndexData, TplIndexEntry, TplLWMEnd;
  std::string KindLine;
  std::string LandFlag;
  // The marker lines of TEMP.TMP as they were written (lwm/temp_index.h).
  std::shared_ptr<TempIndex> TempMarks;
  int Rest = 0;
  std::string CellLabel;

  // The finishers working beside the statement loop, when there are any.
  FinishPool* Finishers = nullptr;
  // How many threads finish outlines beside the statement loop; 0 finishes
  // each outline in the statement loop itself.
  int FinishThreads = 0;
};

struct State : StateValues {
  State(Console& console, FileTable& file_table)
      : con(console), files(file_table), Sink(&direct_), direct_(*this) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  Console& con;
  FileTable& files;
  // Where TEMP.TMP lines, record cell switches and console text go: this
  // state's files and console, or a record log (lwm/record_log.h) while
  // outlines before them are still being finished.
  RecordSink* Sink;
  RecordSink& Direct() { return direct_; }
  void WriteDirectly() { Sink = &direct_; }

  // Input lines.
  std::string CurLine;
  std::string NextLine;

  // Intermediate points of a continuation, and the fields of a RoadLineTo.
  GrowList<double> XPunkt, YPunkt;
  GrowList<std::string> XLineTo, YLineTo;

  // The points of the current outline in global point units
  // (clip/grid_ring.h), and for each whether a record may be closed before
  // it as the point list grows.
  std::vector<std::int64_t> TraceX, TraceY;
  std::vector<std::uint8_t> TraceLimited;

  // Polygon list: the vertices of the record being written.
  GrowList<float> PolyX, PolyY;

  // Cell list, and the position in it of each cell (key column * 65536 +
  // row) of entries 1..CellPosCount, so that StartCell finds a cell without
  // walking the list.
  GrowList<std::int16_t> CellX, CellY;
  std::unordered_map<std::int32_t, int> CellPos;
  // Area list and work lists.
  GrowList<std::int16_t> AreaX, AreaY;
  GrowList<std::int16_t> WorkX, WorkY;

 private:
  DirectSink direct_;
};

// Sets the starting values of a run.
void SetStartingValues(State& s);

// A warning on the diagnostic channel, naming the input line.
void Warn(State& s, long line, const std::string& message);
// Text on the console, and a line of it, in order with the records written
// (through s.Sink).
void Say(State& s, std::string_view text);
void SayLine(State& s, std::string_view text);

}  // namespace kav
