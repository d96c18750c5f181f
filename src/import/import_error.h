// The one failure type of the import: a message for the user that names the
// file and the byte offset or feature where the input went wrong, and why.
#pragma once

#include <stdexcept>
#include <string>

namespace kav::import {

class ImportError : public std::runtime_error {
 public:
  explicit ImportError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kav::import
