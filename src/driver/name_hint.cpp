#include "driver/name_hint.h"

#include <optional>
#include <system_error>

#include "platform/utf8_path.h"

namespace kav {

namespace fs = std::filesystem;

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameButCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (FoldCase(a[k]) != FoldCase(b[k])) return false;
  return true;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::status(p, ec));
}

// The one entry of folder whose name is part's but for case; none when
// there is no such entry or more than one.
std::optional<fs::path> OnlyEntryLike(const fs::path& folder, const fs::path& part) {
  const std::string wanted = Utf8FromPath(part);
  std::optional<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path entry = it->path().filename();
    if (!SameButCase(Utf8FromPath(entry), wanted)) continue;
    if (found) return std::nullopt;
    found = entry;
  }
  return found;
}

}  // namespace

std::string DidYouMean(const fs::path& folder, const std::string& name) {
  if (name.empty() || Exists(folder / PathFromUtf8(name))) return "";
  std::string typed = name;
  // Where "\" separates nothing, a name written for Windows means "/".
  if (fs::path::preferred_separator == '/')
    for (char& c : typed)
      if (c == '\\') c = '/';
  const fs::path wanted = PathFromUtf8(typed);
  // The name meant so far, as it is to be typed: relative to folder like
  // the name itself, or from the same root.
  fs::path meant = wanted.root_path();
  for (const fs::path& part : wanted.relative_path()) {
    if (part.empty()) continue;
    if (Exists(folder / meant / part)) {
      meant /= part;
    } else if (const std::optional<fs::path> entry = OnlyEntryLike(folder / meant, part)) {
      meant /= *entry;
    } else {
      return "";
    }
  }
  std::error_code ec;
  if (!fs::is_regular_file(folder / meant, ec)) return "";
  return "; did you mean " + Utf8FromPath(meant) + "?";
}

}  // namespace kav
