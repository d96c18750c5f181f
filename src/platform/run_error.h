// The one way a run stops early on a failure: the message names the file or
// line and the cause; the top level prints it on standard error and exits
// with a non-zero status.
#pragma once

#include <stdexcept>
#include <string>

namespace kav {

class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kav
