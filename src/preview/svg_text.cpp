/*
 * Prepares text for the SVG: XmlText escapes a string for element content or a double-quoted
 * attribute, and CountText joins a number to its noun.
 */
#include "preview/svg_text.h"

#include <cstdio>

namespace kav::preview {

namespace {

bool ValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = s[i];
    // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. Zero marks a
    // byte that cannot start a character.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string XmlText(std::string_view text) {
  // One bad sequence makes the whole text count as single bytes, each from 0x80 up written as a
  // numeric reference.
  const bool utf8 = ValidUtf8(text);
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const unsigned char c = ch;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Line breaks become '?' too; only the tab is kept.
        if (c < 0x20 && c != '\t') {
          out += '?';
        } else if (c >= 0x80 && !utf8) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "&#x%X;", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

std::string CountText(std::size_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace kav::preview
