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
void StartCellAt(RecordOutput& out, CellBook& book, float cell_x, float cell_y);
// Closes the block of XCelOld, YCelOld.
void EndCell(State& s);
void WriteIndex(State& s);
// Makes (x, y) the record cell: when it differs from XCelOld, YCelOld the
// open block is closed and one for the new cell opened.
void MoveRecordCell(RecordOutput& out, float x, float y);
// The record cell of an outline start: the first of the run opens the
// first cell block.
void EnterRecordCell(RecordOutput& out, float x, float y);
// What the two do to the files and the cell list (which MoveRecordCell and
// EnterRecordCell leave to a record log while s.Log is set).
void CommitRecordCell(State& s, float x, float y);
void CommitStartRecordCell(State& s, float x, float y);

}  // namespace kav
