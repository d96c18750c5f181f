/*
 * Converts a double to 16 bits by rounding or by dropping the fraction, with Checked throwing a
 * RunError for values that do not fit.
 */
#include "lwm/whole_number.h"

#include <cmath>
#include <string>

#include "platform/run_error.h"
#include "lwm/number_text.h"

namespace kav {

namespace {

std::int16_t Checked(double whole, double original, const char* what) {
  if (std::isnan(original)) throw RunError(std::string(what) + " is not a number");
  // The range applies after rounding: 32767.4 passes as 32767, but 32767.5 becomes 32768 and
  // throws.
  if (!(whole >= INT16_MIN && whole <= INT16_MAX))
    throw RunError(std::string(what) + " out of range:" + NumberText(static_cast<float>(original)));
  return static_cast<std::int16_t>(whole);
}

}  // namespace

std::int16_t RoundToInt16(double v, const char* what) {
  return Checked(std::nearbyint(v), v, what);
}

std::int16_t WholePartToInt16(double v, const char* what) {
  return Checked(std::trunc(v), v, what);
}

}  // namespace kav
