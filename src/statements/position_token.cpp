#include "statements/position_token.h"

#include <string>

#include "platform/text.h"
#include "statements/input_lines.h"

namespace kav {

double ReadPositionToken(std::string_view token, char positive, char negative) {
  const std::size_t c1 = Pos(token, ":");
  const std::size_t c2 = c1 == 0 ? 0 : Pos(token, ":", c1 + 1);
  const std::string lower = Lower(token);

  // The letter or sign only works in front of the number: the degrees are
  // read from the character behind it, wherever it stands.
  double sign = 1;
  std::size_t start = 1;
  if (std::size_t h = Pos(lower, std::string(1, positive)); h > 0) {
    start = h + 1;
  } else if (std::size_t n = Pos(lower, std::string(1, negative)); n > 0) {
    sign = -1;
    start = n + 1;
  } else if (std::size_t m = Pos(lower, "-"); m > 0) {
    sign = -1;
    start = m + 1;
  }

  double degrees = 0, minutes = 0, seconds = 0;
  if (c1 == 0) {
    degrees = ReadNumber(Mid(token, start));
  } else {
    degrees = ReadNumber(Between(token, start, c1));
    if (c2 == 0) {
      minutes = ReadNumber(Mid(token, c1 + 1));
    } else {
      minutes = ReadNumber(Between(token, c1 + 1, c2));
      seconds = ReadNumber(Mid(token, c2 + 1));
    }
  }
  return sign * ((seconds / 60 + minutes) / 60 + degrees);
}

}  // namespace kav
