// Joining a statement spread over several lines and bringing it into normal form.
#pragma once

#include <functional>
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

// Reads the input lines behind a statement in CurLine that has no ")" onto
// it, each with its comment cut, up to the first line with ")", which is
// left in NextLine; then puts closing in front of that ")", drops the text
// behind it, and brings the whole into normal form. began is the input
// line where the statement began, named when the input ends before the ")".
void CollectStatement(StatementParts& s, long began, std::string_view closing);
// Takes leading arguments out of a statement while it is collected: may
// erase whole arguments behind its "(" from line, the statement so far.
using TakeArguments = std::function<void(std::string& line)>;
// CollectStatement that hands the statement to take every few kilobytes,
// between lines that have no ")": what take leaves is collected on as
// though the arguments it erased had never been there.
void CollectStatement(StatementParts& s, long began, std::string_view closing,
                      const TakeArguments& take);
// The same, each line read through the file table and joined as
// CompleteStatement joins it. CollectStatement takes whole lines straight
// out of the input buffer instead when it knows the result to be the same:
// when the arguments of CurLine are in normal form already and closing has
// no ")".
void CollectStatementByLine(StatementParts& s, long began, std::string_view closing);

}  // namespace kav
