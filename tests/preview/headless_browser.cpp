/*
 * Runs headless Chromium through a POSIX shell and hands back a decoded screenshot or the DOM
 * text. Both go through RunBrowser, which builds the command, waits for it and throws with the
 * browser's log when it fails. PageReports and JsonNumber then pick results out of the DOM text
 * and need no browser themselves. On Windows the two page functions throw, so callers ask
 * NoBrowserReason first.
 */
#include "preview/headless_browser.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/utf8_path.h"
#include "test_support.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kav::test {

namespace {

#ifndef _WIN32
// Within single quotes the shell treats only the quote itself specially, so each one closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Browser() {
  const char* set = std::getenv("KAVELOR_CHROMIUM");
  // A variable set to nothing counts as unset.
  return set && *set ? set : "chromium";
}

// A file URL: the path's bytes, all but the unreserved ones and "/" in
// percent form.
std::string FileUrl(const std::filesystem::path& page) {
  const std::string path = Utf8FromPath(std::filesystem::absolute(page));
  std::string url = "file://";
  // Unsigned, because isalnum is undefined for negative values and %02X needs 0 to 255: a space
  // becomes %20.
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      url += buf;
    }
  }
  return url;
}
#endif

// Decodes in one pass, so "&amp;lt;" yields "&lt;" and not "<". An unlisted entity stays as it is.
std::string Unescaped(const std::string& html) {
  std::string out;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '&') {
      static const std::pair<const char*, char> kEntities[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
      bool done = false;
      for (const auto& [name, c] : kEntities)
        if (html.compare(i, std::strlen(name), name) == 0) {
          out += c;
          // Stops on the entity's last character; the loop's own step moves past it.
          i += std::strlen(name) - 1;
          done = true;
          break;
        }
      if (done) continue;
    }
    out += html[i];
  }
  return out;
}

#ifndef _WIN32
// Runs the browser on the page with the given mode options; its standard
// output goes to the file out.
void RunBrowser(const std::filesystem::path& page, const std::string& fragment, int width,
                int height, const std::string& mode, const std::filesystem::path& out) {
  // A fresh profile for each run, so no state carries over from an earlier one.
  ScratchDir profile;
  const std::filesystem::path log = profile.path() / "browser.log";
  // A browser that hangs is ended after 180 seconds with a nonzero status, which becomes the
  // exception below.
  std::string cmd = "timeout 180 " + Quoted(Browser()) +
                    " --headless --disable-gpu --no-first-run --disable-background-networking"
                    " --disable-component-update --disable-sync --hide-scrollbars";
  // The browser's sandbox refuses to run as root, which users are not.
  if (geteuid() == 0) cmd += " --no-sandbox";
  cmd += " --user-data-dir=" + Quoted(Utf8FromPath(profile.path() / "profile"));
  cmd += " --window-size=" + std::to_string(width) + "," + std::to_string(height);
  // The mode goes in unquoted, so callers quote paths inside it. The fragment is added after
  // FileUrl, which would turn its "#" into %23, and must arrive already encoded.
  cmd += " " + mode + " " + Quoted(FileUrl(page) + (fragment.empty() ? "" : "#" + fragment));
  cmd += " >" + Quoted(Utf8FromPath(out)) + " 2>" + Quoted(Utf8FromPath(log));
  if (std::system(cmd.c_str()) != 0)
    throw std::runtime_error("the browser failed: " + cmd + "\n" + ReadFile(log));
}
#endif

}  // namespace

std::string NoBrowserReason() {
#ifdef _WIN32
  return "not on Windows: the tests start the browser through a POSIX shell";
#else
  // Shows only that the command can be found, not that it starts.
  const std::string cmd = "command -v " + Quoted(Browser()) + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0)
    return Browser() + " not found: install Debian's chromium, or set KAVELOR_CHROMIUM";
  return "";
#endif
}

PngImage PageScreenshot(const std::filesystem::path& page, const std::string& fragment, int width,
                        int height) {
#ifdef _WIN32
  static_cast<void>(page), static_cast<void>(fragment), static_cast<void>(width),
      static_cast<void>(height);
  throw std::runtime_error(NoBrowserReason());
#else
  ScratchDir dir;
  const std::filesystem::path png = dir.path() / "page.png";
  RunBrowser(page, fragment, width, height, "--screenshot=" + Quoted(Utf8FromPath(png)),
             dir.path() / "out.txt");
  return DecodePng(ReadFile(png));
#endif
}

std::string PageDom(const std::filesystem::path& page, const std::string& fragment, int width,
                    int height) {
#ifdef _WIN32
  static_cast<void>(page), static_cast<void>(fragment), static_cast<void>(width),
      static_cast<void>(height);
  throw std::runtime_error(NoBrowserReason());
#else
  ScratchDir dir;
  // The DOM comes on standard output; messages go to the separate log and cannot mix with it.
  RunBrowser(page, fragment, width, height, "--dump-dom", dir.path() / "dom.html");
  return ReadFile(dir.path() / "dom.html");
#endif
}

std::vector<std::string> PageReports(const std::string& dom, const std::string& what) {
  const std::size_t start = dom.find("id=\"test-output\"");
  if (start == std::string::npos) return {};
  const std::size_t open = dom.find('>', start) + 1;
  // Without a closing tag the count is huge and substr takes the rest of the text.
  const std::string text = Unescaped(dom.substr(open, dom.find("</pre>", open) - open));
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(what + " ", 0) == 0) found.push_back(line.substr(what.size() + 1));
  return found;
}

double JsonNumber(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return std::nan("");
  // Skips the key, its two quotes and the colon: 6 characters for lon. The first match counts, and
  // strtod stops at the following comma or brace.
  return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

}  // namespace kav::test
