#include "statements/refpoint.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "clip/finish.h"
#include "platform/text.h"
#include "lwm/number_text.h"
#include "statements/complete_statement.h"
#include "statements/input_lines.h"
#include "statements/position_token.h"

namespace kav {

namespace {

// The blank-delimited tokens behind the label, found by position: the
// blanks that end the label, the scale, the latitude and the longitude.
struct TokenBorders {
  std::size_t colon = 0;
  std::size_t blank[5] = {0, 0, 0, 0, 0};  // blank[1] .. blank[4]
  // The first ")" behind the label: tokens from there on are not arguments.
  std::size_t close = 0;

  explicit TokenBorders(const std::string& line) {
    colon = Pos(line, ":");
    blank[0] = colon;
    for (int k = 1; k <= 4; ++k) blank[k] = BlankAfter(line, blank[k - 1]);
    close = colon == 0 ? 0 : Pos(line, ")", colon + 1);
    if (close == 0) close = line.size() + 1;
  }
  // Token k (1 = label end, 2 = scale, 3 = latitude, 4 = longitude) runs
  // from behind blank[k - 1] up to and including blank[k].
  bool Has(int k) const {
    if (colon == 0 || blank[k] == 0) return false;
    return k == 1 || blank[k - 1] + 1 < close;
  }
};

void RotateKindLines(StatementContext& c, BlockAttributes& b) {
  b.KindPrev = b.KindCur;
  b.KindCur = c.KindPending;
  if (b.KindPrev.empty()) b.KindPrev = c.KindPending;
  c.KindPending.clear();
}

void ReadScale(const std::string& line, RefPointValues& ref) {
  ref.SFaktor = 1.0f;
  const std::size_t colon = Pos(line, ":");
  if (colon == 0) return;
  const std::size_t label_end = Pos(line, " ", colon + 1);
  if (label_end == 0) return;
  const std::size_t scale_end = Pos(line, " ", label_end + 2);
  if (scale_end > label_end)
    ref.SFaktor = static_cast<float>(ReadNumber(Between(line, label_end + 1, scale_end)));
}

// Whole numbers up to seven digits are written as such; beyond that number
// text turns to an exponent form that no altitude field takes.
constexpr double kAltitudeLimit = 1e7;

// Whether text starts, blanks aside, with what the number reading takes as
// a number: a sign, then a digit, or a point and a digit.
bool StartsWithNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// The text of a blank-delimited value that starts at position from.
std::string ValueText(const std::string& line, std::size_t from) {
  const std::size_t end = Pos(line, " ", from);
  return end == 0 ? Mid(line, from) : Between(line, from, end);
}

// How an altitude was read.
enum class Altitude { kRead, kNoNumber, kTooLong };

// The altitude is the number behind "e=", with or without blanks between;
// its fraction is kept in units of 1/128 m.
// A text there that is no number is read as it always was, from the
// second character behind the "=" on.
Altitude ReadAltitude(const std::string& line, BlockAttributes& ref) {
  ref.Hoehe = "-9999";
  ref.Frakt = "0";
  const std::size_t e = Pos(Lower(line), "e=");
  if (e == 0) return Altitude::kRead;
  std::size_t after = e + 2;
  while (after <= line.size() && line[after - 1] == ' ') ++after;
  std::string text = ValueText(line, after);
  const bool number = StartsWithNumber(text);
  if (!number) text = ValueText(line, e + 3);
  const float h = static_cast<float>(ReadNumber(text));
  const double whole = std::floor(static_cast<double>(h));
  if (std::fabs(whole) >= kAltitudeLimit) return Altitude::kTooLong;
  ref.Hoehe = NumberText(static_cast<float>(whole));
  const float f = static_cast<float>(h - whole);
  if (f > 0) ref.Frakt = NumberText(static_cast<float>(std::floor(f / 0.0078125)));
  return number ? Altitude::kRead : Altitude::kNoNumber;
}

void WarnMissingTokens(StatementParts& s, long line) {
  const TokenBorders t(s.lines.CurLine);
  static const char* const kNames[] = {"", "label", "scale", "latitude", "longitude"};
  std::vector<std::string> missing;
  for (int k = 1; k <= 4; ++k)
    if (!t.Has(k)) missing.emplace_back(kNames[k]);
  if (missing.empty()) return;
  std::string list;
  for (std::size_t k = 0; k < missing.size(); ++k)
    list += (k == 0 ? "" : k + 1 == missing.size() ? " and " : ", ") + missing[k];
  Warn(s, line,
       "RefPoint statement without " + list +
           "; a missing latitude or longitude reads as 0, a missing scale as 1");
}

}  // namespace

void ReadRefPoint(StatementParts& s) {
  const long line = InputLine(s.files);
  RotateKindLines(s.context, s);
  CompleteStatement(s);
  ReadScale(s.lines.CurLine, s.ref);
  ParsePosition(s);
  WarnMissingTokens(s, line);
  // The closed block is written with its own altitude: before it changes.
  FlushBlock(s);
  switch (ReadAltitude(s.lines.CurLine, s)) {
    case Altitude::kRead: break;
    case Altitude::kNoNumber: {
      const std::string whole = s.Hoehe.substr(s.Hoehe.starts_with(' ') ? 1 : 0);
      Warn(s, line, "RefPoint altitude behind \"e=\" is no number; it reads as " + whole + " m");
      break;
    }
    case Altitude::kTooLong:
      Warn(s, line, "altitude of more than seven digits is ignored; the block has no altitude");
      break;
  }
}

void ParsePosition(StatementParts& s) {
  if (s.lines.CurLine.empty() || s.lines.CurLine.back() != ' ') s.lines.CurLine += ' ';
  const TokenBorders t(s.lines.CurLine);
  auto token = [&](int k) { return Between(s.lines.CurLine, t.blank[k - 1] + 1, t.blank[k] + 1); };
  s.ref.Lat = t.Has(3) ? ReadPositionToken(token(3), 'n', 's') : 0;
  s.ref.Lon = t.Has(4) ? ReadPositionToken(token(4), 'e', 'w') : 0;
  Say(s, ".");
  s.context.BlockCount += 1;
}

void FlushBlock(OutlineClip& s) { FlushOutline(s, 1); }

}  // namespace kav
