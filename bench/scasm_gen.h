// Seeded generator of SCASM scenery inputs for timing runs: one RefPoint
// block per polygon, each with a kind comment in front and a Points list of
// a star-shaped outline behind it.
//
// The output depends only on the options: the random numbers come from a
// fixed algorithm, the trigonometry is computed here from the four basic
// operations, and every number is printed from whole units, so the same
// seed and size give the same bytes on every platform. A regression test
// relies on that.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace kavbench {

// xoshiro256** seeded through splitmix64.
class Random {
 public:
  explicit Random(std::uint64_t seed) {
    for (auto& word : s_) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // Uniform in [0, 1), 53 random bits.
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // Uniform whole number in 0..n-1 (n well below 2^53).
  int Below(int n) { return static_cast<int>(std::floor(Uniform() * n)); }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// sin x from its series after reducing x to -pi..pi; about 1e-12 absolute.
inline double Sine(double x) {
  x -= kTwoPi * std::floor((x + kPi) / kTwoPi);
  const double x2 = x * x;
  double term = x, sum = x;
  for (int k = 1; k <= 12; ++k) {
    term *= -x2 / ((2.0 * k) * (2.0 * k + 1.0));
    sum += term;
  }
  return sum;
}
inline double Cosine(double x) { return Sine(x + kPi / 2.0); }

// e^x for 0 <= x <= 8: the series of x/16, squared four times.
inline double Exp(double x) {
  const double y = x / 16.0;
  double term = 1.0, sum = 1.0;
  for (int k = 1; k <= 14; ++k) {
    term *= y / k;
    sum += term;
  }
  for (int i = 0; i < 4; ++i) sum *= sum;
  return sum;
}

// Nearest whole number of a double, halves away from zero.
inline std::int64_t RoundWhole(double v) {
  return v < 0 ? -static_cast<std::int64_t>(std::floor(-v + 0.5))
               : static_cast<std::int64_t>(std::floor(v + 0.5));
}

struct GenOptions {
  std::uint64_t seed = 1;
  long vertices = 100000;  // exact number of Points entries over all polygons
  double centre_lat = 47.0;
  double centre_lon = 8.5;
  // Extent of the region of polygon centres in degrees; 0 scales it with the
  // size (7 x 5 degrees at 100 000 vertices), so that the polygons per cell
  // stay the same and a larger input covers proportionally more cells.
  double span_lon = 0;
  double span_lat = 0;
};

// What was written for one polygon, for checks of the file.
struct PolygonInfo {
  double lat = 0, lon = 0;  // the RefPoint position as written
  double scale = 1;
  int vertices = 0;
  double radius = 0;  // mean radius in metres
  // The centre of the star, in metres east and north of the RefPoint: every
  // vertex lies in a different direction from it, in turning order.
  double centre_x = 0, centre_y = 0;
};

struct GenSummary {
  long vertices = 0;
  double span_lon = 0, span_lat = 0;
  std::vector<PolygonInfo> polygons;
};

// The largest and smallest point list written: a Points list becomes one
// statement whose vertex capacity is 200; a polygon needs at least 3.
inline constexpr int kMaxPolygonVertices = 200;
inline constexpr int kMinPolygonVertices = 6;
// Mean radii run log-uniformly over this range (diameters 300 m to 30 km).
inline constexpr double kMinRadius = 150.0;
inline constexpr double kRadiusRangeLog = 4.605170185988091;  // ln 100

namespace detail {

// Text of a number given in units of 10^-decimals, e.g. (-12345, 1) ->
// "-1234.5". keep_digits writes all decimals; otherwise trailing zeros (and
// a fraction of zero) are left out.
inline std::string FixedText(std::int64_t units, int decimals, bool keep_digits) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const bool negative = units < 0;
  const std::int64_t a = negative ? -units : units;
  std::string text = negative ? "-" : "";
  text += std::to_string(a / scale);
  const std::int64_t frac = a % scale;
  if (decimals > 0 && (frac != 0 || keep_digits)) {
    std::string digits = std::to_string(frac);
    digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
    if (!keep_digits) digits.erase(digits.find_last_not_of('0') + 1);
    text += '.';
    text += digits;
  }
  return text;
}

inline std::string TwoDigits(std::int64_t v) {
  std::string text = std::to_string(v);
  if (v < 10) text.insert(text.begin(), '0');
  return text;
}

// A latitude or longitude token in one of the three accepted forms, with
// its hemisphere letter in front. Returns the value the text stands for.
inline double PositionToken(double degrees, char positive, char negative, int form,
                            std::string& text) {
  const char letter = degrees < 0 ? negative : positive;
  const double a = std::fabs(degrees);
  text = std::string(1, letter);
  double value = 0;
  if (form == 0) {  // degrees:minutes:seconds, seconds in hundredths
    const std::int64_t cs = RoundWhole(a * 360000.0);
    text += std::to_string(cs / 360000);
    text += ':';
    text += TwoDigits(cs / 6000 % 60);
    text += ':';
    text += TwoDigits(cs / 100 % 60);
    text += '.';
    text += TwoDigits(cs % 100);
    value = static_cast<double>(cs) / 360000.0;
  } else if (form == 1) {  // degrees:minutes, minutes in ten-thousandths
    const std::int64_t u = RoundWhole(a * 600000.0);
    const std::int64_t minutes = u % 600000;
    text += std::to_string(u / 600000);
    text += minutes < 100000 ? ":0" : ":";
    text += FixedText(minutes, 4, true);
    value = static_cast<double>(u) / 600000.0;
  } else {  // decimal degrees, six decimals
    const std::int64_t u = RoundWhole(a * 1e6);
    text += FixedText(u, 6, true);
    value = static_cast<double>(u) / 1e6;
  }
  return degrees < 0 ? -value : value;
}

inline const char* KindLine(Random& rng) {
  const double u = rng.Uniform();
  if (u < 0.45) return "; poly water";
  if (u < 0.65) return "; poly lake water";
  if (u < 0.80) return "; poly island land";
  if (u < 0.90) return "; poly land";
  if (u < 0.95) return "; poly water invert";
  return "; Poly Water";
}

}  // namespace detail

// Writes the whole input to out and returns what it wrote. Needs at least
// 3 vertices.
inline GenSummary GenerateScasm(const GenOptions& opt, std::ostream& out) {
  GenSummary sum;
  Random rng(opt.seed);
  const double size_factor = std::sqrt(static_cast<double>(opt.vertices) / 100000.0);
  sum.span_lon = opt.span_lon > 0 ? opt.span_lon : 7.0 * size_factor;
  sum.span_lat = opt.span_lat > 0 ? opt.span_lat : 5.0 * size_factor;

  out << "; benchmark scenery, " << opt.vertices << " vertices, seed " << opt.seed << "\n\n";

  std::string block, lat_text, lon_text;
  long remaining = opt.vertices;
  while (remaining > 0) {
    // Size parameter: bigger polygons get more vertices.
    const double t = rng.Uniform();
    const double radius = kMinRadius * Exp(t * kRadiusRangeLog);
    long n = kMinPolygonVertices + static_cast<long>(std::floor(t * 181.0 + rng.Uniform(0, 14)));
    if (n > kMaxPolygonVertices) n = kMaxPolygonVertices;
    // Close the total exactly: the last polygon takes what is left, and the
    // one before it leaves enough for a polygon.
    if (remaining - n < kMinPolygonVertices) {
      if (remaining <= kMaxPolygonVertices) n = remaining;
      else n = remaining - kMinPolygonVertices;
    }
    remaining -= n;

    PolygonInfo info;
    info.vertices = static_cast<int>(n);
    info.radius = radius;

    const double lat = opt.centre_lat + (rng.Uniform() - 0.5) * sum.span_lat;
    const double lon = opt.centre_lon + (rng.Uniform() - 0.5) * sum.span_lon;
    const int form_pick = rng.Below(20);
    const int form = form_pick < 12 ? 0 : form_pick < 17 ? 1 : 2;
    info.lat = detail::PositionToken(lat, 'N', 'S', form, lat_text);
    info.lon = detail::PositionToken(lon, 'E', 'W', form, lon_text);

    const int scale_pick = rng.Below(20);
    info.scale = scale_pick < 17 ? 1.0 : scale_pick < 19 ? 2.0 : 0.5;
    const char* scale_text = scale_pick < 17 ? "1.0" : scale_pick < 19 ? "2.0" : "0.5";

    // Altitude in whole metres, a fifth of them with eighths of a metre.
    const std::int64_t alt8 = 8 * (200 + rng.Below(1300)) + (rng.Below(5) == 0 ? rng.Below(8) : 0);

    block.clear();
    block += detail::KindLine(rng);
    block += "\nRefPoint( rel :b";
    block += std::to_string(sum.polygons.size() + 1);
    block += ' ';
    block += scale_text;
    block += ' ';
    block += lat_text;
    block += ' ';
    block += lon_text;
    block += " e= ";
    block += detail::FixedText(alt8 * 125, 3, false);
    block += " )\nPoints( 1\n";

    // Star shape: angles in order with jitter, radius modulated by a few
    // harmonics and a little noise per vertex, half of them clockwise.
    const double start = rng.Uniform(0, kTwoPi);
    const double turn = rng.Below(2) == 0 ? 1.0 : -1.0;
    double amp[3], freq[3], phase[3];
    for (int h = 0; h < 3; ++h) {
      amp[h] = rng.Uniform(0, 0.12);
      freq[h] = 2 + rng.Below(5);
      phase[h] = rng.Uniform(0, kTwoPi);
    }
    const double off_x = rng.Uniform(-0.25, 0.25) * radius;
    const double off_y = rng.Uniform(-0.25, 0.25) * radius;
    info.centre_x = off_x;
    info.centre_y = off_y;
    for (long i = 0; i < n; ++i) {
      const double a = start + turn * kTwoPi * (static_cast<double>(i) + rng.Uniform(-0.35, 0.35)) /
                                   static_cast<double>(n);
      double f = 1.0 + rng.Uniform(-0.08, 0.08);
      for (int h = 0; h < 3; ++h) f += amp[h] * Sine(freq[h] * a + phase[h]);
      const double x = (off_x + radius * f * Cosine(a)) / info.scale;
      const double y = (off_y + radius * f * Sine(a)) / info.scale;
      block += "  ";
      block += detail::FixedText(RoundWhole(x * 10.0), 1, false);
      block += " 0 ";
      block += detail::FixedText(RoundWhole(y * 10.0), 1, false);
      block += '\n';
    }
    block += ")\n\n";
    out << block;
    sum.vertices += n;
    sum.polygons.push_back(info);
  }
  return sum;
}

// One lake outline: a circle with a mild wobble around a position, for
// timing a single outline as it grows in extent or in vertex count.
struct LakeOptions {
  std::uint64_t seed = 1;
  long vertices = 1000;   // Points entries of the one outline
  double extent_km = 100;  // diameter of the circle the outline wobbles around
  double centre_lat = 47.0;
  double centre_lon = 8.5;
};

// Writes one kind comment, one RefPoint at the centre (degrees:minutes, so
// that N89:59 is written as such) and one Points list of opt.vertices
// vertices, evenly spaced in angle and counter-clockwise. The radius varies
// by at most 4 % through two harmonics of seeded phase, so the outline is
// star-shaped around the RefPoint and hence simple. Needs at least 3
// vertices. The summary's span is the extent of the drawn outline in
// degrees, taken with the RefPoint's metres per degree of longitude.
inline GenSummary GenerateLake(const LakeOptions& opt, std::ostream& out) {
  GenSummary sum;
  Random rng(opt.seed);
  const double radius = opt.extent_km * 500.0;
  const double phase1 = rng.Uniform(0, kTwoPi);
  const double phase2 = rng.Uniform(0, kTwoPi);

  PolygonInfo info;
  info.vertices = static_cast<int>(opt.vertices);
  info.radius = radius;
  std::string lat_text, lon_text;
  info.lat = detail::PositionToken(opt.centre_lat, 'N', 'S', 1, lat_text);
  info.lon = detail::PositionToken(opt.centre_lon, 'E', 'W', 1, lon_text);

  out << "; benchmark outline, " << opt.vertices << " vertices, "
      << detail::FixedText(RoundWhole(opt.extent_km * 1000.0), 3, false) << " km, seed "
      << opt.seed << "\n\n";
  std::string block = "; poly lake water\nRefPoint( rel :b1 1.0 ";
  block += lat_text;
  block += ' ';
  block += lon_text;
  block += " e= 400 )\nPoints( 1\n";
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  for (long i = 0; i < opt.vertices; ++i) {
    const double a = kTwoPi * static_cast<double>(i) / static_cast<double>(opt.vertices);
    const double f = 1.0 + 0.025 * Sine(3.0 * a + phase1) + 0.015 * Sine(7.0 * a + phase2);
    const std::int64_t x10 = RoundWhole(radius * f * Cosine(a) * 10.0);
    const std::int64_t y10 = RoundWhole(radius * f * Sine(a) * 10.0);
    const double x = static_cast<double>(x10) / 10.0, y = static_cast<double>(y10) / 10.0;
    if (i == 0 || x < min_x) min_x = x;
    if (i == 0 || x > max_x) max_x = x;
    if (i == 0 || y < min_y) min_y = y;
    if (i == 0 || y > max_y) max_y = y;
    block += "  ";
    block += detail::FixedText(x10, 1, false);
    block += " 0 ";
    block += detail::FixedText(y10, 1, false);
    block += '\n';
    // Write as it grows, so that a long outline is not held twice.
    if (block.size() > (1u << 16)) {
      out << block;
      block.clear();
    }
  }
  block += ")\n\n";
  out << block;
  sum.vertices = opt.vertices;
  sum.span_lon = (max_x - min_x) / (111319.44444444444 * Cosine(kPi * info.lat / 180.0));
  sum.span_lat = (max_y - min_y) / 111130.55555555556;
  sum.polygons.push_back(info);
  return sum;
}

}  // namespace kavbench
