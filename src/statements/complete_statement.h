// Joining a statement spread over several lines and bringing it into normal form.
#pragma once

#include "statements/statement_parts.h"

namespace kav {

// Makes CurLine a whole statement up to its first ")" and normalises its
// argument list; ends the run when no ")" is found.
void CompleteStatement(StatementParts& s);

}  // namespace kav
