/*
 * Builds the complete HTML page as one string, with style, script and map data all inside it, so
 * that it opens without any other file. The data is turned into JSON first and placed near the
 * end, after the canvases, controls and legend that the markup sets up by their ids. The legend,
 * the summary and the notice for an empty map are worked out here from the same picture input,
 * which is only read.
 */
#include "preview/html_page.h"

#include <cstdio>

#include "preview/html_page_script.h"
#include "preview/page_data.h"
#include "preview/svg_text.h"

namespace kav::preview {

namespace {

// The buffer fits "#", six digits and the closing zero exactly, so each part must stay within 0 to
// 255. The padding matters: 10, 200, 0 gives "#0ac800".
std::string Colour(Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// A legend entry that also switches its layer on and off.
std::string LayerSwitch(const std::string& layer, const std::string& mark, const std::string& text) {
  // The parts go in as markup without escaping, so callers must pass fixed text and never a file
  // name.
  return "<label><input type=\"checkbox\" data-layer=\"" + layer + "\" checked>" + mark + text +
         "</label>\n";
}

// The line under the legend, as the SVG has it.
std::string Summary(const PictureInput& in) {
  std::size_t land = 0;
  for (const LwmPolygon& p : in.file->polygons) land += p.land ? 1 : 0;
  // Every polygon that is not land counts as water, so the two numbers always add up to the total.
  const std::size_t water = in.file->polygons.size() - land;
  std::string text = XmlText(in.file_name) + ": " + CountText(in.file->polygons.size(), "polygon") +
                     " (" + std::to_string(water) + " water, " + std::to_string(land) +
                     " land) in " + CountText(in.file->cells.size(), "cell");
  // Tests the pointer and not the count, so a source without outlines is still named, with a count
  // of zero.
  if (in.outlines)
    text += "; " + XmlText(in.source_name) + ": " + CountText(in.outlines->size(), "outline");
  return text;
}

}  // namespace

std::string RenderHtmlPage(const PictureInput& in) {
  const std::string data = PageDataJson(in);
  std::string page;
  // The data makes up the part that grows with the input; its size plus 64 KiB for the rest spares
  // repeated copying. It is only a hint, and a longer page still works.
  page.reserve(data.size() + 64 * 1024);
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  page += "<title>" + XmlText(in.file_name) + " - kavelor-preview</title>\n";
  page += "<style>\n:root { --background: " + Colour(kBackground) + "; --water: " +
          Colour(kWater) + "; --land: " + Colour(kLand) + "; --source: " + Colour(kSourceLine) +
          "; --footer: " + std::to_string(kPageFooterHeight) + "px; }\n";
  page += kPageStyle;
  // The footer height is given twice from one constant, as a style variable above and as an
  // attribute here, so the two can't drift apart.
  page += "</style>\n</head>\n<body data-footer=\"" + std::to_string(kPageFooterHeight) +
          "\" data-margin=\"" + std::to_string(kPageFitMargin) + "\">\n";
  page += "<canvas id=\"map\"></canvas>\n<canvas id=\"overlay\"></canvas>\n";
  page += "<div id=\"tools\">\n<form id=\"search\"><input id=\"query\" type=\"search\" "
          "placeholder=\"cell 402 120, area 402 120 31 5, -6.2 57.3, line 811\" "
          "aria-label=\"Go to a cell, an area, a longitude and latitude or a line\">"
          "<button type=\"submit\">Go</button></form>\n"
          "<div id=\"zoom\"><button id=\"zoom-in\" title=\"Zoom in (+)\">+</button>"
          "<button id=\"zoom-out\" title=\"Zoom out (-)\">&minus;</button>"
          "<button id=\"zoom-all\" title=\"The whole region (0)\">whole region</button></div>\n"
          "<div id=\"found\"></div>\n</div>\n";
  page += "<div id=\"info\" hidden></div>\n";
  page += "<div id=\"footer\">\n<div id=\"legend\">\n";
  page += LayerSwitch("water", "<span class=\"swatch water\"></span>", "water");
  page += LayerSwitch("land", "<span class=\"swatch land\"></span>", "land");
  page += LayerSwitch("areas", "<span class=\"line areas\"></span>", "area border");
  page += LayerSwitch("cells", "<span class=\"line cells\"></span>", "cell border");
  if (in.outlines) page += LayerSwitch("source", "<span class=\"line source\"></span>", "source outline");
  page += LayerSwitch("labels", "<span class=\"label\">1, 2</span>", "labels");
  page += "</div>\n<div id=\"summary\">" + Summary(in) + "</div>\n</div>\n";
  page += "<div id=\"scale\"><div id=\"scale-bar\"><span></span><span></span></div>"
          "<div id=\"scale-text\"><span>0</span><span id=\"scale-km\"></span></div></div>\n";
  // An output file without polygons still counts as something to draw when the source has
  // outlines. With cells but no polygons the notice reads "no polygon records to draw"; without
  // cells "no cells and" goes in front.
  const bool nothing = in.file->polygons.empty() && (!in.outlines || in.outlines->empty());
  if (nothing)
    page += "<div id=\"empty\">" + std::string(in.file->cells.empty() ? "no cells and " : "") +
            "no polygon records to draw</div>\n";
  page += "<pre id=\"test-output\" hidden></pre>\n";
  // A browser doesn't run a script element of this type, and it decodes no entities in it, so the
  // JSON goes in as it is and must not contain a closing script tag. It stands before the page's
  // script so that it is already in the document when that script runs.
  page += "<script id=\"kavelor-data\" type=\"application/json\">\n" + data + "\n</script>\n";
  page += "<script>\n";
  page += kPageScript;
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace kav::preview
