// Builds the state a run leaves before its end-of-input phase: cell blocks
// and polygon records in TEMP.TMP and the cell list, from a short script of
// cell changes and records. The same script can be replayed on several
// states to compare two ways of finishing them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "driver/state.h"

namespace kav::test {

struct Scenario {
  struct Step {
    bool enter = false;         // true: change to cell (x, y); false: a record
    float x = 0, y = 0;         // cell, or area of the record
    std::string kind;           // kind line of the record
    std::vector<std::pair<float, float>> vertices;
  };
  std::vector<Step> steps;

  Scenario& Enter(float x, float y);
  Scenario& Record(float area_x, float area_y, std::string kind,
                   std::vector<std::pair<float, float>> vertices);
  // A record of a small triangle whose first vertex tells records apart.
  Scenario& Tri(float area_x, float area_y, int tag, std::string kind = "; water");
};

// Creates TEMP.TMP (kRecordsFile) and OUTPUT.ASM (kOutputFile) as start-up and the
// statement loop do, then plays the steps: a cell change closes the open
// block (if any) and opens one for the new cell, as the outline procedures
// do; a record is written with WritePolygonHead and WritePolygonBody.
void Play(State& s, const Scenario& sc);

// A seeded mixture of cells (some entered several times, some without
// records), areas out of order and records of every size.
Scenario RandomScenario(unsigned seed, int cell_changes, int max_records_per_stretch);

}  // namespace kav::test
