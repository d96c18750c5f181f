// Cell blocks in TEMP.TMP and the cell index of the output file.
#pragma once

#include <string>

#include "driver/state.h"

namespace kav {

// "    datamark_vN  label word": the label after the data of cell n.
std::string DatamarkLine(int n);
// "Cellv_X_Y    EQU  LWMCellID 0, 0, 3,  X,  Y": the cell's identifier.
std::string CellEquLine(float x, float y);

// Opens a cell block for XCell, YCell and enters the cell in the list once.
void StartCell(State& s);
// Closes the block of XCelOld, YCelOld.
void EndCell(State& s);
void WriteIndex(State& s);
// Makes XCell, YCell the record cell: when they differ from XCelOld,
// YCelOld the open block is closed and one for the new cell opened.
void MoveRecordCell(State& s);

}  // namespace kav
