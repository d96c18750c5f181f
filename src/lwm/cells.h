// Cell blocks in TEMP.TMP and the cell index of the output file.
#pragma once

#include <string>

#include "lwm/cell_book.h"
#include "lwm/lwm_parts.h"
#include "lwm/record_sink.h"

namespace kav {

// "    datamark_vN  label word": the label after the data of cell n.
std::string DatamarkLine(int n);
// "Cellv_X_Y    EQU  LWMCellID 0, 0, 3,  X,  Y": the cell's identifier.
std::string CellEquLine(float x, float y);

// Opens a cell block for (cell_x, cell_y) and enters the cell in the list
// once.
void StartCellAt(RecordOutput& out, CellBook& book, float cell_x, float cell_y);
// Closes the block of XCelOld, YCelOld.
void EndCell(RecordOutput& out, CellBook& book, const Templates& t);
// The cell index of the output file, after its cells.
void WriteIndex(FileTable& files, Templates& tpl, CellBook& book);
// Makes (x, y) the record cell: when it differs from XCelOld, YCelOld the
// open block is closed and one for the new cell opened.
void MoveRecordCell(RecordOutput& out, float x, float y);
// The record cell of an outline start: the first of the run opens the
// first cell block.
void EnterRecordCell(RecordOutput& out, float x, float y);
// What the two do to the files and the cell list, through out (a direct
// sink: MoveRecordCell and EnterRecordCell leave them to a record log
// while out.Sink is one).
void CommitRecordCell(RecordOutput& out, CellBook& book, const Templates& t, float x, float y);
void CommitStartRecordCell(RecordOutput& out, CellBook& book, const Templates& t, float x,
                           float y);

}  // namespace kav
