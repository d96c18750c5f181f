/*
 * Drives the outline tracer on a test state and turns the text it leaves back into records that
 * tests can compare. A test sets the position, opens TEMP.TMP, traces outlines, then closes and
 * reads the file. The position in s.place and the old cell in s.io.book must stay in step, since
 * their difference decides when a cell block is switched. The two readers match the same record
 * and vertex lines but learn the cell from opposite ends: TEMP.TMP names it before the records,
 * the output file after them.
 */
#include "clip/clip_support.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "clip/area_clip.h"
#include "lwm/cells.h"

namespace kav::test {

// Traced values count from the grid origin with 255 units to an area side. In area column 3 the
// origin is 765, so a traced x of 816 comes back as 51.
Pts TracedPoints(const OutlineFinish& s) {
  Pts p;
  const std::int64_t x0 = s.clip.TraceCol * 255, y0 = s.clip.TraceRow * 255;
  for (std::size_t k = 0; k < s.traced.TraceX.size(); ++k)
    p.push_back(
        {static_cast<float>(s.traced.TraceX[k] - x0), static_cast<float>(s.traced.TraceY[k] - y0)});
  return p;
}

// Sets current and old values alike and writes nothing, so a following StartOutlineAt in the same
// cell switches no block.
void PlaceRecordArea(State& s, float cx, float cy, float ax, float ay) {
  s.place.XCell = s.io.book.XCelOld = cx;
  s.place.YCell = s.io.book.YCelOld = cy;
  s.place.CelAreaX = s.place.CelAOldX = ax;
  s.place.CelAreaY = s.place.CelAOldY = ay;
}

void StartOutlineAt(State& s, float cx, float cy, float ax, float ay) {
  s.place.XCell = cx;
  s.place.YCell = cy;
  s.place.CelAreaX = s.place.CelAOldX = ax;
  s.place.CelAreaY = s.place.CelAOldY = ay;
  // A change of area alone writes nothing. The old block must end before the new one starts, and
  // the book then takes over the new cell.
  if (s.place.XCell != s.io.book.XCelOld || s.place.YCell != s.io.book.YCelOld) {
    EndCell(s.out, s.io.book, s.io.tpl);
    StartCellAt(s.out, s.io.book, s.place.XCell, s.place.YCell);
    s.io.book.XCelOld = s.place.XCell;
    s.io.book.YCelOld = s.place.YCell;
  }
}

// The outline must not be empty. No closing point is added, so a closed outline has to repeat its
// first point at the end.
void Trace(State& s, const Pts& outline) {
  s.place.XCellP = outline.front().x;
  s.place.YCellP = outline.front().y;
  BeginTrace({s.place.XCell, s.place.YCell, s.place.CelAOldX, s.place.CelAOldY, s.place.XCellP,
              s.place.YCellP},
             s.block.KindCur, s.clip, s.traced, s.record);
  for (std::size_t k = 1; k < outline.size(); ++k) {
    s.place.XCellP = outline[k].x;
    s.place.YCellP = outline[k].y;
    TracePoint(s, false);
  }
}

std::ostream& operator<<(std::ostream& o, const Record& r) {
  o << "cell " << r.cell_x << "," << r.cell_y << " area " << r.area_x << "," << r.area_y << " ["
    << r.kind << "]:";
  for (const Pt& q : r.points) o << " " << q;
  return o;
}

void OpenTemp(State& s) {
  s.io.files.Create(kRecordsFile, "TEMP.TMP");
  StartCellAt(s.out, s.io.book, s.place.XCell, s.place.YCell);
}

TempContents ReadTemp(const std::string& bytes) {
  const std::vector<std::string> lines = CrLfLines(bytes);
  TempContents t;
  Pt cell{-1, -1};
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    float a = 0, b = 0;
    if (std::sscanf(l.c_str(), "VTPStartCellID 0, %f, %f", &a, &b) == 2) {
      cell = {a, b};
      t.blocks.push_back(cell);
    } else if (std::sscanf(l.c_str(), " LWMDataAreaDrawPolygons 1, 3, 1, %f, %f", &a, &b) == 2) {
      // The kind is the line after the record line, or empty at the end of the file.
      t.records.push_back({cell.x, cell.y, a, b, k + 1 < lines.size() ? lines[k + 1] : "", {}});
    } else if (std::sscanf(l.c_str(), " LWMPoint %f, %f", &a, &b) == 2) {
      if (t.records.empty()) {
        ADD_FAILURE() << "vertex line before any record: " << l;
        continue;
      }
      t.records.back().points.push_back({a, b});
    }
  }
  return t;
}

std::vector<Record> OutputRecords(const std::string& bytes) {
  // In the output file a cell's data ends with its Cellv EQU line.
  const std::vector<std::string> lines = CrLfLines(bytes);
  std::vector<Record> all;
  // Index of the first record whose cell is still unknown. An EQU line settles all records from
  // here on; those after the last EQU line keep -1, -1.
  std::size_t open_from = 0;
  Record* cur = nullptr;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    float a = 0, b = 0;
    char label[64];
    if (std::sscanf(l.c_str(), " LWMDataAreaDrawPolygons 1, 3, 1, %f, %f", &a, &b) == 2) {
      all.push_back({-1, -1, a, b, k + 1 < lines.size() ? lines[k + 1] : "", {}});
      // Growing the vector can move its records, so the pointer is taken anew after each push.
      cur = &all.back();
    } else if (std::sscanf(l.c_str(), " LWMPoint %f, %f", &a, &b) == 2) {
      if (!cur) {
        ADD_FAILURE() << "vertex line before any record: " << l;
        continue;
      }
      cur->points.push_back({a, b});
    } else if (std::sscanf(l.c_str(), "%63s EQU LWMCellID 0, 0, 3, %f, %f", label, &a, &b) == 3) {
      for (; open_from < all.size(); ++open_from) {
        all[open_from].cell_x = a;
        all[open_from].cell_y = b;
      }
      cur = nullptr;
    }
  }
  return all;
}

TempContents CloseAndReadTemp(State& s, const ScratchDir& dir) {
  // Ending the block comes first, while the file is still open to take its last lines.
  EndCell(s.out, s.io.book, s.io.tpl);
  s.io.files.Close(kRecordsFile);
  return ReadTemp(dir.Read("TEMP.TMP"));
}

}  // namespace kav::test
