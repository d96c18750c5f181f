// The file a user most likely meant by an input name that names none: the
// same name in another case (file names on Linux and macOS tell case
// apart, those on Windows do not), or with "\" where a "/" path exists.
#pragma once

#include <filesystem>
#include <string>

namespace kav {

// "; did you mean NAME?" when `name`, taken in `folder`, does not exist
// and exactly one file differs from it only so (each part of the name
// that does not exist matched by exactly one entry of its folder, case
// aside for the letters A to Z); otherwise "". Only folders are listed:
// no file is opened.
std::string DidYouMean(const std::filesystem::path& folder, const std::string& name);

}  // namespace kav
