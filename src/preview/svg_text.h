// Text for an SVG document: any bytes made into valid XML character data.
#pragma once

#include <string>
#include <string_view>

namespace kav::preview {

// Escapes the XML specials. Text that is valid UTF-8 keeps its characters;
// other text is taken as Latin-1, the likely code page of older scenery
// files. Control characters, which XML forbids, become "?".
std::string XmlText(std::string_view text);

// "1 cell", "3 cells": a count with its noun in singular or plural.
std::string CountText(std::size_t n, const std::string& noun);

}  // namespace kav::preview
