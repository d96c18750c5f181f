// The one failure type of the preview: a message for the user, naming the
// file and, where there is one, the line.
#pragma once

#include <stdexcept>
#include <string>

namespace kav::preview {

class PreviewError : public std::runtime_error {
 public:
  explicit PreviewError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kav::preview
