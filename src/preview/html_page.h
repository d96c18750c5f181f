// The preview as one self-contained HTML page: the output file's records
// and the source outlines packed into the page, drawn by its own script on
// a canvas that pans and zooms, with layers, pointing, search, the view in
// the address fragment, a scale bar and the legend.
#pragma once

#include <string>

#include "preview/svg_picture.h"

namespace kav::preview {

// The page's geometry, which tests reproduce: a strip at the bottom holds
// the legend and the scale bar; the whole region opens fitted into the rest
// of the window less a margin, centred there.
constexpr int kPageFooterHeight = 64;
constexpr int kPageFitMargin = 24;

// The view in the address fragment: "#lon=..&lat=..&zoom=..", the middle of
// the window in degrees and a zoom z, at which a degree of latitude is
// 256 * 2^z / 360 CSS pixels high and a degree of longitude that times the
// cosine of the whole region's middle latitude wide (as in the SVG).
// The picture input's longest side is not used.
std::string RenderHtmlPage(const PictureInput& in);

}  // namespace kav::preview
