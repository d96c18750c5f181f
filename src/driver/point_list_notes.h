// Point lists that a run leaves alone. A Points statement is converted only
// behind a kind comment, which is right for the many point lists of a
// scenery that are no masks; but a run that converts nothing at all says
// why, naming the first such list and a kind comment that counts for
// nothing because it is indented.
#pragma once

#include <string_view>

#include "driver/state.h"

namespace kav {

// Notes the current input line when CurLine is a Points statement that is
// not converted.
void NoteUnconvertedPointList(State& s);
// Notes the current input line when line (as read, whose first ";" is at
// position semicolon) would be a kind comment but for the blanks before it.
void NoteIndentedKindComment(State& s, std::string_view line, std::size_t semicolon);
// At the end of the run: warns when the output got no polygon record and
// the input has a point list that was not converted.
void WarnWhenNoPointListConverted(State& s);

}  // namespace kav
