// Helpers for the clipping tests: an outline traced point by point, and
// the records it gives read back from TEMP.TMP and the output file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "driver/state.h"
#include "test_support.h"

namespace kav::test {

struct Pt {
  float x, y;
  bool operator==(const Pt&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Pt& p) {
  return o << "(" << p.x << ", " << p.y << ")";
}
using Pts = std::vector<Pt>;

// The points traced so far, in point units of the area the trace began in.
Pts TracedPoints(const OutlineFinish& s);

// Places the record area (and the open cell block) at area (ax, ay) of cell
// (cx, cy).
void PlaceRecordArea(State& s, float cx, float cy, float ax, float ay);

// Moves the record area to area (ax, ay) of cell (cx, cy) as an outline
// start does: the record cell's block is switched when the cell changes.
void StartOutlineAt(State& s, float cx, float cy, float ax, float ay);

// Traces an outline given in point units of the record area, as the
// continuation handler does with its points (no record closed early).
void Trace(State& s, const Pts& outline);

// A polygon record read back from TEMP.TMP, with the cell block it is in.
struct Record {
  float cell_x, cell_y, area_x, area_y;
  std::string kind;
  Pts points;
  bool operator==(const Record&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Record& r);

// TEMP.TMP of a test: its cell blocks in order, and the records.
struct TempContents {
  std::vector<Pt> blocks;  // the cell of every block, in order
  std::vector<Record> records;
};
// Reads the cell blocks and records of TEMP.TMP.
TempContents ReadTemp(const std::string& bytes);
// The records of an output file, each with the cell whose data it is in.
std::vector<Record> OutputRecords(const std::string& bytes);

// Creates TEMP.TMP and opens the block of the record cell, as the first
// outline start of a run does.
void OpenTemp(State& s);
// Closes the last block and TEMP.TMP and reads it back.
TempContents CloseAndReadTemp(State& s, const ScratchDir& dir);

}  // namespace kav::test
