// One latitude or longitude token of a RefPoint statement.
#pragma once

#include <string_view>

namespace kav {

// Reads "N47:30:36", "E8:30.5", "-8.5" and the like: a hemisphere letter
// (positive or negative) or "-" in front of the degrees, then degrees,
// minutes and seconds separated by colons; two colons or more give degrees,
// minutes and seconds, one colon degrees and minutes, none decimal degrees.
// positive and negative are the lower-case hemisphere letters.
double ReadPositionToken(std::string_view token, char positive, char negative);

}  // namespace kav
