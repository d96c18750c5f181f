// The part of the conversion state that records the cells: the record cell
// whose block is open in TEMP.TMP, the list of cells written, the closing
// lines of the open block and the notes of TEMP.TMP. Whoever writes the
// records owns it; while outlines are finished beside the statement loop,
// that is the writing thread (clip/finish_pool.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/grow_list.h"

namespace kav {

struct TempIndex;

struct CellBook {
  float XCelOld = 0, YCelOld = 0;  // the record cell; -1 before the first block
  int CellCount = 0;               // distinct cells in the cell list
  int CellPosCount = 0;            // entries of the cell list that CellPos covers
  GrowList<std::int16_t> CellX, CellY;  // column and row of each cell, in order of first appearance
  // The position in the cell list of each cell of entries 1..CellPosCount
  // (key column * 65536 + row), so that StartCell finds a cell without
  // walking the list.
  std::unordered_map<std::int32_t, int> CellPos;
  std::string TplDatamark;  // datamark line that closed the last block
  std::string TplCellEqu;   // Cellv EQU line that closed the last block
  // The marker lines of TEMP.TMP as they were written (lwm/temp_index.h).
  std::shared_ptr<TempIndex> TempMarks;
};

}  // namespace kav
