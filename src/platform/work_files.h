// The numbered files of a run and the names of its work files, in the
// current folder.
#pragma once

namespace kav {

// File numbers, named for what the file holds. A number serves again for
// another file once its first one is closed, so some roles share one.
constexpr int kInputFile = 1;
constexpr int kOutputFile = 2;
// TEMP.TMP: the records in their blocks, written by the statement loop
// and read back to gather each cell's blocks.
constexpr int kRecordsFile = 3;
// TEMP$2.TMP while it is read back cell by cell; TEMP.TMP is closed then.
constexpr int kSectionsReadFile = 3;
// TEMP$2.TMP while the cells' sections are written to it in turn.
constexpr int kSectionsWriteFile = 4;
// TEMP$3.TMP: one cell's section at a time, while it is split by area;
// TEMP$2.TMP is closed or written under its own number then.
constexpr int kSplitCellFile = 4;
// TEMP$2.TMP while the gathered cells are written to it beside TEMP$3.TMP.
constexpr int kGatheredSectionsFile = 5;

// The work files, rewritten by every run and left on disk.
inline constexpr const char* kFirstTemp = "TEMP.TMP";
inline constexpr const char* kSecondTemp = "TEMP$2.TMP";
inline constexpr const char* kThirdTemp = "TEMP$3.TMP";

}  // namespace kav
