// Headless Chromium for the tests of the HTML page: it opens a page from
// the disk at a fragment, in a window of a given size, and either takes a
// screenshot or hands back the page's DOM once its script has run. The
// browser is KAVELOR_CHROMIUM when set, else "chromium" on the PATH.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "preview/png_image.h"

namespace kav::test {

// Why no browser can run here ("" when one can): tests skip with it.
std::string NoBrowserReason();

// Throw std::runtime_error with the browser's messages when it fails.
PngImage PageScreenshot(const std::filesystem::path& page, const std::string& fragment, int width,
                        int height);
std::string PageDom(const std::filesystem::path& page, const std::string& fragment, int width,
                    int height);

// The JSON texts of the lines "what {...}" that the page's script wrote into
// its element "test-output".
std::vector<std::string> PageReports(const std::string& dom, const std::string& what);
// The number after "key": in a JSON text; NaN when it has none.
double JsonNumber(const std::string& json, const std::string& key);

}  // namespace kav::test
