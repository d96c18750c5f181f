// Joining a statement spread over several lines and bringing it into normal form.
#pragma once

#include <string>
#include <string_view>

#include "statements/statement_parts.h"

namespace kav {

// Makes CurLine a whole statement up to its first ")" and normalises its
// argument list; ends the run when no ")" is found.
void CompleteStatement(StatementParts& s);

// Appends text to the arguments of a statement with every run of blanks
// and TABs made one blank, as the normal form has them.
void AppendClosedUp(std::string& line, std::string_view text);
// Appends a line joined to the statement in line, its text behind the
// statement's first "(" closed up: the normal form of the whole is the
// same, and a joined line of megabytes of blanks is held in a few bytes.
void AppendJoinedLine(std::string& line, std::string_view joined);

}  // namespace kav
