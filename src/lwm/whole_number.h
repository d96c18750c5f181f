// Storing a computed value into a 16-bit list element.
#pragma once

#include <cmath>
#include <cstdint>

namespace kav {

// Rounds v to the nearest whole number, halves to the even neighbour.
// A value that no 16-bit integer holds (or no number at all) stops the run
// with a message naming what was being stored: it can only come from
// coordinates that went wrong earlier, and a wrapped value would put the
// data silently into the wrong place.
std::int16_t RoundToInt16(double v, const char* what);
// The same for the usual case of a value in range, without a call.
inline std::int16_t RoundedInt16(double v, const char* what) {
  // Vertices are nearly always whole already, and nearbyint is a call.
  if (v >= INT16_MIN && v <= INT16_MAX) {
    const auto w = static_cast<std::int16_t>(v);
    if (static_cast<double>(w) == v) return w;
  }
  const double whole = std::nearbyint(v);
  if (whole >= INT16_MIN && whole <= INT16_MAX) return static_cast<std::int16_t>(whole);
  return RoundToInt16(v, what);
}
// The whole part of v (the fraction dropped), with the same range check.
std::int16_t WholePartToInt16(double v, const char* what);

// One number for a pair of 16-bit values (a cell or an area), for lookups.
inline std::int32_t PairKey(std::int16_t x, std::int16_t y) {
  return static_cast<std::int32_t>(x) * 65536 + static_cast<std::uint16_t>(y);
}

}  // namespace kav
