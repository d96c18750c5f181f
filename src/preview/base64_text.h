// Base64 text (the standard alphabet with padding) of bytes, so that binary
// data can travel inside an HTML page.
#pragma once

#include <string>
#include <string_view>

namespace kav::preview {

std::string Base64Text(std::string_view bytes);

}  // namespace kav::preview
