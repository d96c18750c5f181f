// The style sheet and the script of the HTML page, kept apart from the C++
// that writes the page around them.
#pragma once

namespace kav::preview {

extern const char* const kPageStyle;
extern const char* const kPageScript;

}  // namespace kav::preview
