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

float ReadScale(const std::string& line) {
  const std::size_t colon = Pos(line, ":");
  if (colon == 0) return 1.0f;
  const std::size_t label_end = Pos(line, " ", colon + 1);
  if (label_end == 0) return 1.0f;
  const std::size_t scale_end = Pos(line, " ", label_end + 2);
  if (scale_end <= label_end) return 1.0f;
  return static_cast<float>(ReadNumber(Between(line, label_end + 1, scale_end)));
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

// The altitude of a RefPoint as its records carry it: the text of its
// whole metres and of its fraction in 1/128 m.
struct AltitudeText {
  Altitude read = Altitude::kRead;
  std::string Hoehe = "-9999";
  std::string Frakt = "0";
};

// The altitude is the number behind "e=", with or without blanks between;
// its fraction is kept in units of 1/128 m.
// A text there that is no number is read as it always was, from the
// second character behind the "=" on.
AltitudeText ReadAltitude(const std::string& line) {
  AltitudeText ref;
  const std::size_t e = Pos(Lower(line), "e=");
  if (e == 0) return ref;
  std::size_t after = e + 2;
  while (after <= line.size() && line[after - 1] == ' ') ++after;
  std::string text = ValueText(line, after);
  const bool number = StartsWithNumber(text);
  if (!number) text = ValueText(line, e + 3);
  const float h = static_cast<float>(ReadNumber(text));
  const double whole = std::floor(static_cast<double>(h));
  if (std::fabs(whole) >= kAltitudeLimit) {
    ref.read = Altitude::kTooLong;
    return ref;
  }
  ref.Hoehe = NumberText(static_cast<float>(whole));
  const float f = static_cast<float>(h - whole);
  if (f > 0) ref.Frakt = NumberText(static_cast<float>(std::floor(f / 0.0078125)));
  ref.read = number ? Altitude::kRead : Altitude::kNoNumber;
  return ref;
}

// The tokens missing from a RefPoint statement, as a warning names them;
// empty when none is.
std::string MissingTokens(const TokenBorders& t) {
  static const char* const kNames[] = {"", "label", "scale", "latitude", "longitude"};
  std::vector<std::string> missing;
  for (int k = 1; k <= 4; ++k)
    if (!t.Has(k)) missing.emplace_back(kNames[k]);
  std::string list;
  for (std::size_t k = 0; k < missing.size(); ++k)
    list += (k == 0 ? "" : k + 1 == missing.size() ? " and " : ", ") + missing[k];
  return list;
}

// What a RefPoint statement says, read from its complete text.
struct RefPointFields {
  float scale = 1.0f;
  double lat = 0, lon = 0;
  std::string missing;  // the tokens it lacks
  AltitudeText altitude;
};

// line gets a closing blank when it has none, as the tokens are read.
RefPointFields ParseRefPoint(std::string& line) {
  RefPointFields f;
  f.scale = ReadScale(line);
  if (line.empty() || line.back() != ' ') line += ' ';
  const TokenBorders t(line);
  auto token = [&](int k) { return Between(line, t.blank[k - 1] + 1, t.blank[k] + 1); };
  f.lat = t.Has(3) ? ReadPositionToken(token(3), 'n', 's') : 0;
  f.lon = t.Has(4) ? ReadPositionToken(token(4), 'e', 'w') : 0;
  f.missing = MissingTokens(t);
  f.altitude = ReadAltitude(line);
  return f;
}

void WarnOfAltitude(RecordOutput& out, long line, const AltitudeText& a) {
  switch (a.read) {
    case Altitude::kRead: break;
    case Altitude::kNoNumber: {
      const std::string whole = a.Hoehe.substr(a.Hoehe.starts_with(' ') ? 1 : 0);
      Warn(out, line, "RefPoint altitude behind \"e=\" is no number; it reads as " + whole + " m");
      break;
    }
    case Altitude::kTooLong:
      Warn(out, line, "altitude of more than seven digits is ignored; the block has no altitude");
      break;
  }
}

}  // namespace

void ReadRefPoint(StatementParts& s) {
  const long line = InputLine(s.io.files);
  RotateKindLines(s.context, s.block);
  CompleteStatement(s);
  const RefPointFields f = ParseRefPoint(s.lines.CurLine);
  s.ref.SFaktor = f.scale;
  s.ref.Lat = f.lat;
  s.ref.Lon = f.lon;
  Say(s.out, ".");
  s.context.BlockCount += 1;
  if (!f.missing.empty())
    Warn(s.out, line,
         "RefPoint statement without " + f.missing +
             "; a missing latitude or longitude reads as 0, a missing scale as 1");
  // The closed block is written with its own altitude: before it changes.
  FlushBlock(s);
  s.block.Hoehe = f.altitude.Hoehe;
  s.block.Frakt = f.altitude.Frakt;
  WarnOfAltitude(s.out, line, f.altitude);
}

void FlushBlock(OutlineClip& s) { FlushOutline(s, 1); }

}  // namespace kav
