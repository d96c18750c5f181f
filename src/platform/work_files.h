// The numbered files of a run and the names of its work files, in the
// current folder.
#pragma once

namespace kav {

// File numbers.
constexpr int kInputFile = 1;
constexpr int kOutputFile = 2;
constexpr int kTempFile = 3;
constexpr int kTempFile4 = 4;
// TEMP$2.TMP while it is written beside TEMP$3.TMP (file 4).
constexpr int kSecondTempFile = 5;

// The work files, rewritten by every run and left on disk.
inline constexpr const char* kFirstTemp = "TEMP.TMP";
inline constexpr const char* kSecondTemp = "TEMP$2.TMP";
inline constexpr const char* kThirdTemp = "TEMP$3.TMP";

}  // namespace kav
