// File names travel through the tool as UTF-8 text. A path made from a
// plain std::string takes the text in the system's narrow code page, which
// on Windows is not UTF-8, so every name becomes a path, and every path a
// name, through these two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kav {

inline std::filesystem::path PathFromUtf8(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace kav
