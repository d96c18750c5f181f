// The HTML page of the preview, opened in headless Chromium: screenshots at
// the whole region and at views given in the address, checked pixel by
// pixel against the source outlines; pointing, search and the layers read
// back from the page; the British Isles timed as the page measures itself.
#include "preview/html_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "preview/command_line.h"
#include "preview/headless_browser.h"
#include "preview/output_file.h"
#include "preview/png_image.h"
#include "preview/ring_geometry.h"
#include "preview/source_outlines.h"
#include "map_colours.h"
#include "test_support.h"

namespace kav::preview {
namespace {

using test::Px;

#define SKIP_WITHOUT_BROWSER()                                              \
  if (const std::string why = test::NoBrowserReason(); !why.empty()) \
  GTEST_SKIP() << why

constexpr int kWidth = 1000, kHeight = 700;
const std::string kTwoCells = std::string(KAVELOR_FIXTURES) + "/two_cells.ASM";

// An output file, its source outlines when there is a source, and the page
// drawn of them, in a scratch folder.
struct Page {
  test::ScratchDir dir;
  LwmFile file;
  SourceTrace trace;
  PictureInput in;
  std::filesystem::path path;
};

void WritePage(Page& p, const std::filesystem::path& output, const std::filesystem::path& source) {
  p.file = ReadOutputFile(output);
  p.in.file = &p.file;
  p.in.file_name = "OUTPUT.ASM";
  if (!source.empty()) {
    p.trace = TraceSourceOutlines(source);
    p.in.outlines = &p.trace.outlines;
    p.in.source_name = "in.sca";
  }
  p.path = p.dir.path() / "page.html";
  p.dir.Write("page.html", RenderHtmlPage(p.in));
}

// Converts the source text with the tool, then draws the page of it.
void ConvertedPage(Page& p, const std::string& source_text) {
  const test::RunResult run = test::RunConversion(p.dir, source_text);
  ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.diagnostics);
  WritePage(p, p.dir.path() / "OUTPUT.ASM", p.dir.path() / "in.sca");
}

// ---------------------------------------------------------------------------
// Where the page draws a position: its view, as the address names it.
struct View {
  double lon = 0, lat = 0, zoom = 0;
  int width = kWidth, height = kHeight;
};

double Shrink(const PictureInput& in) {
  const MapFrame f = FrameFor(in);
  return std::max(0.01, std::cos((f.South() + f.North()) / 2 * 3.14159265358979323846 / 180));
}

double DegreeHeight(double zoom) { return 256 * std::pow(2.0, zoom) / 360; }

// Pixels per area side (north-south) at a zoom, and the zoom for them.
double ZoomForAreaPixels(double pixels) { return std::log2(pixels * 360 / 256 / (180.0 / 512 / 32)); }

Px PixelOf(const View& v, double shrink, const GeoPoint& g) {
  const double k = DegreeHeight(v.zoom);
  return {v.width / 2.0 + (g.lon - v.lon) * k * shrink, v.height / 2.0 - (g.lat - v.lat) * k};
}

// The view the page opens with when the address names none: the whole
// region fitted above the footer, less the margin.
View WholeRegion(const PictureInput& in, int width, int height) {
  const MapFrame f = FrameFor(in);
  const double shrink = Shrink(in);
  const double k = std::min((width - 2.0 * kPageFitMargin) / ((f.East() - f.West()) * shrink),
                            (height - kPageFooterHeight - 2.0 * kPageFitMargin) / (f.North() - f.South()));
  View v;
  v.width = width;
  v.height = height;
  v.zoom = std::log2(k * 360 / 256);
  v.lon = (f.West() + f.East()) / 2;
  v.lat = (f.South() + f.North()) / 2 - kPageFooterHeight / 2.0 / k;
  return v;
}

std::string Fragment(const View& v, const std::string& more = "") {
  char buf[128];
  std::snprintf(buf, sizeof buf, "lon=%.9f&lat=%.9f&zoom=%.6f", v.lon, v.lat, v.zoom);
  return buf + (more.empty() ? "" : "&" + more);
}

View ViewFromReport(const std::string& json) {
  View v;
  v.lon = test::JsonNumber(json, "lon");
  v.lat = test::JsonNumber(json, "lat");
  v.zoom = test::JsonNumber(json, "zoom");
  v.width = static_cast<int>(test::JsonNumber(json, "width"));
  v.height = static_cast<int>(test::JsonNumber(json, "height"));
  return v;
}

// ---------------------------------------------------------------------------
// What a pixel shows.

// The map part of the window: below the search box, above the footer.
template <typename F>
void ForMapPixels(const View& v, int step, F f) {
  for (int y = 96; y < v.height - kPageFooterHeight - 4; y += step)
    for (int x = 4; x < v.width - 4; x += step) f(x, y);
}

// Every few pixels of the screenshot, away from the outlines, shows what
// the outlines say: the kind of the last ring holding the pixel (rings are
// listed outer first), or the background.
void ExpectMasksFollowOutlines(const test::PngImage& img, const View& v, const Page& p,
                               const std::vector<Seen>& ring_kinds, double margin) {
  ASSERT_EQ(img.width, v.width);
  ASSERT_EQ(img.height, v.height);
  const double shrink = Shrink(p.in);
  std::vector<std::vector<Px>> rings;
  for (const SourceOutline& o : p.trace.outlines) {
    std::vector<Px> r;
    for (const GeoPoint& g : o.points) r.push_back(PixelOf(v, shrink, g));
    rings.push_back(r);
  }
  int checked = 0, wrong = 0;
  ForMapPixels(v, 3, [&](int x, int y) {
    const Px c{x + 0.5, y + 0.5};
    Seen want = Seen::kBackground;
    for (std::size_t i = 0; i < rings.size(); ++i) {
      if (test::DistanceToRing(rings[i], c) < margin) return;
      if (test::Inside(rings[i], c)) want = ring_kinds[i];
    }
    const Seen seen = Classify(img.At(x, y));
    ++checked;
    if (seen != want && ++wrong <= 8)
      ADD_FAILURE() << "pixel " << x << ", " << y << " shows " << Name(seen) << ", the source says "
                    << Name(want);
  });
  EXPECT_GT(checked, 2000);
  EXPECT_EQ(wrong, 0) << "of " << checked << " pixels checked";
}

// The mean of an outline's points: a middle to centre views on.
GeoPoint Middle(const SourceOutline& o) {
  GeoPoint m;
  for (const GeoPoint& g : o.points) {
    m.lon += g.lon / o.points.size();
    m.lat += g.lat / o.points.size();
  }
  return m;
}

// ---------------------------------------------------------------------------

// At the whole region and at views from one pixel per area (one colour per
// area) through the cell images of each power of two to the records drawn
// one by one: water, land and background where the source has them.
TEST(HtmlPage, MasksFollowTheSourceAtEveryLevelOfDetail) {
  SKIP_WITHOUT_BROWSER();
  struct Case {
    const char* source;
    std::vector<Seen> kinds;
    std::vector<double> area_pixels;  // 0: the whole region
  };
  const Case cases[] = {
      {"/corner_lake.sca", {Seen::kWater, Seen::kLand}, {0, 40, 12, 3}},
      {"/coasts/ireland.sca", {Seen::kLand}, {0, 1, 2.5, 6, 20}},
  };
  for (const Case& c : cases) {
    Page p;
    ConvertedPage(p, test::ReadFile(std::string(KAVELOR_FIXTURES) + c.source));
    ASSERT_FALSE(p.trace.outlines.empty());
    for (double ppa : c.area_pixels) {
      SCOPED_TRACE(std::string(c.source) + " at " + std::to_string(ppa) + " pixels per area");
      View v = WholeRegion(p.in, kWidth, kHeight);
      std::string fragment = "hide=areas,cells,labels,source";
      if (ppa > 0) {
        const GeoPoint m = Middle(p.trace.outlines[0]);
        v.lon = m.lon;
        v.lat = m.lat;
        v.zoom = ZoomForAreaPixels(ppa);
        fragment = Fragment(v, fragment);
      }
      const test::PngImage img = test::PageScreenshot(p.path, fragment, kWidth, kHeight);
      // A pixel of a coarse level mixes the areas it covers.
      const double area_px = DegreeHeight(v.zoom) * 180.0 / 512 / 32;
      ExpectMasksFollowOutlines(img, v, p, c.kinds, area_px < 16 ? 3.5 + 1.5 * std::min(area_px, 4.0) : 2.5);
    }
  }
}

// The source outline in red over the masks, the cell borders dark; each
// layer gone when the address hides it.
TEST(HtmlPage, OutlinesAndBordersAreDrawnAndLayersSwitchOff) {
  SKIP_WITHOUT_BROWSER();
  Page p;
  ConvertedPage(p, test::ReadFile(std::string(KAVELOR_FIXTURES) + "/corner_lake.sca"));
  View v;
  v.lon = 8.4375;  // the corner of four cells, inside the lake
  v.lat = 47.8125;
  v.zoom = ZoomForAreaPixels(40);
  const double shrink = Shrink(p.in);

  // Red over water or land, where the line covers most of the pixel; the
  // cell border's grey (water under an area border is much lighter).
  auto red = [](const test::Pixel& px) { return px.r - px.g > 50 && px.r - px.b > 20; };
  auto dark = [](const test::Pixel& px) { return px.r + px.g + px.b < 230; };
  // How many outline points in view have a red pixel within a pixel.
  auto outline_hits = [&](const test::PngImage& img, int* in_view) {
    int hits = 0;
    *in_view = 0;
    for (const SourceOutline& o : p.trace.outlines)
      for (const GeoPoint& g : o.points) {
        const Px c = PixelOf(v, shrink, g);
        if (c.x < 5 || c.y < 100 || c.x > kWidth - 5 || c.y > kHeight - kPageFooterHeight - 5) continue;
        ++*in_view;
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) found = found || red(img.At(int(c.x) + dx, int(c.y) + dy));
        hits += found ? 1 : 0;
      }
    return hits;
  };
  // The cell border east of the corner, a column of pixels at its longitude.
  const Px corner = PixelOf(v, shrink, {8.4375, 47.8125});
  auto border_dark = [&](const test::PngImage& img) {
    int rows = 0;
    for (int y = int(corner.y) + 20; y < int(corner.y) + 60; ++y)
      rows += dark(img.At(int(std::round(corner.x)) - 1, y)) || dark(img.At(int(std::round(corner.x)), y));
    return rows;
  };

  const test::PngImage all = test::PageScreenshot(p.path, Fragment(v), kWidth, kHeight);
  int in_view = 0;
  const int hits = outline_hits(all, &in_view);
  EXPECT_GT(in_view, 5);
  EXPECT_GE(hits, in_view * 9 / 10) << "of " << in_view << " outline points in view";
  EXPECT_EQ(border_dark(all), 40);

  const test::PngImage no_lines = test::PageScreenshot(p.path, Fragment(v, "hide=source,cells"), kWidth, kHeight);
  EXPECT_EQ(outline_hits(no_lines, &in_view), 0);
  EXPECT_EQ(border_dark(no_lines), 0);

  // With every layer off only the background is left.
  const test::PngImage none = test::PageScreenshot(
      p.path, Fragment(v, "hide=water,land,areas,cells,source,labels"), kWidth, kHeight);
  int other = 0, checked = 0;
  ForMapPixels(v, 5, [&](int x, int y) {
    ++checked;
    other += Classify(none.At(x, y)) != Seen::kBackground;
  });
  EXPECT_EQ(other, 0) << "of " << checked;
}

// Pointing at a position names its cell, area and point, and lists the
// records of the area in file order with flag, vertex count and line,
// marking those that hold the position.
TEST(HtmlPage, PointingNamesTheAreaAndItsRecords) {
  SKIP_WITHOUT_BROWSER();
  Page p;
  WritePage(p, kTwoCells, {});
  struct Probe {
    int cell_col, cell_row, area_col, area_row;
    double x, y;
  };
  const Probe probes[] = {
      {402, 120, 31, 5, 180, 120},  // the water rectangle
      {403, 120, 1, 5, 128, 128},   // the lake circle
      {402, 120, 30, 5, 50, 50},    // the land triangle
      {402, 120, 31, 5, 50, 120},   // beside the rectangle
      {403, 120, 0, 5, 60, 240},    // south of the rectangle's eastern piece
      {403, 120, 7, 7, 10, 10},     // an area of the file's cell without records
      {10, 10, 0, 0, 100, 100},     // a cell the file does not have
  };
  std::string fragment = "probe=";
  for (const Probe& q : probes) {
    const GeoPoint g = VertexPosition(q.cell_col, q.cell_row, q.area_col, q.area_row, q.x + 0.5, q.y + 0.5);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10f,%.10f;", g.lon, g.lat);
    fragment += buf;
  }
  const std::vector<std::string> reports = test::PageReports(test::PageDom(p.path, fragment, kWidth, kHeight), "probe");
  ASSERT_EQ(reports.size(), std::size(probes));
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const Probe& q = probes[i];
    SCOPED_TRACE(reports[i]);
    const std::string& r = reports[i];
    auto pair = [](const char* key, int a, int b) {
      return "\"" + std::string(key) + "\":[" + std::to_string(a) + "," + std::to_string(b) + "]";
    };
    EXPECT_NE(r.find(pair("cell", q.cell_col, q.cell_row)), std::string::npos);
    EXPECT_NE(r.find(pair("area", q.area_col, q.area_row)), std::string::npos);
    EXPECT_NE(r.find(pair("point", int(q.x), int(q.y))), std::string::npos);
    bool in_file = false;
    for (const LwmCell& c : p.file.cells) in_file = in_file || (c.col == q.cell_col && c.row == q.cell_row);
    EXPECT_NE(r.find(std::string("\"inFile\":") + (in_file ? "true" : "false")), std::string::npos);

    std::string want;
    for (std::size_t k = 0; k < p.file.polygons.size(); ++k) {
      const LwmPolygon& poly = p.file.polygons[k];
      if (poly.cell_col != q.cell_col || poly.cell_row != q.cell_row || poly.area_col != q.area_col ||
          poly.area_row != q.area_row)
        continue;
      std::vector<Px> ring;
      for (std::size_t j = 0; j < poly.x.size(); ++j) ring.push_back({poly.x[j], poly.y[j]});
      want += std::string(want.empty() ? "" : ",") + "{\"record\":" + std::to_string(k + 1) +
              ",\"line\":" + std::to_string(poly.line) + ",\"land\":" + (poly.land ? "true" : "false") +
              ",\"vertices\":" + std::to_string(poly.x.size()) + ",\"inside\":" +
              (test::Inside(ring, {q.x + 0.5, q.y + 0.5}) ? "true" : "false") + "}";
    }
    EXPECT_NE(r.find("\"records\":[" + want + "]"), std::string::npos) << "want " << want;
  }
  // The probes cover both answers for records and an area without any.
  EXPECT_NE(reports[0].find("\"inside\":true"), std::string::npos);
  EXPECT_NE(reports[3].find("\"inside\":false"), std::string::npos);
  EXPECT_NE(reports[5].find("\"records\":[]"), std::string::npos);
}

// The search box goes to a cell or an area (fitted into the window above
// the footer, its middle in the middle there), to a longitude and latitude
// (in the middle of the window), or to the area of a record's line.
TEST(HtmlPage, SearchGoesToCellsAreasPositionsAndLines) {
  SKIP_WITHOUT_BROWSER();
  Page p;
  WritePage(p, kTwoCells, {});
  const LwmPolygon& third = p.file.polygons[2];
  struct Case {
    std::string query;
    std::string message;  // the start of the page's answer
    GeoPoint nw, se;      // the box it goes to; a position when both are equal
  };
  const GeoPoint position{8.45, 47.61};
  const Case cases[] = {
      {"cell 403 120", "cell 403, 120: ", AreaCorner(403, 120, 0, 0), AreaCorner(404, 121, 0, 0)},
      {"402 120 31 5", "cell 402, 120: ", AreaCorner(402, 120, 31, 5), AreaCorner(402, 120, 32, 6)},
      {"8.45, 47.61", "lon 8.45, lat 47.61: cell ", position, position},
      {"47.61N 8.45E", "lon 8.45, lat 47.61: cell ", position, position},
      {"line " + std::to_string(third.line + 1), "line " + std::to_string(third.line + 1) + ": record 3 of 4, cell ",
       AreaCorner(third.cell_col, third.cell_row, third.area_col, third.area_row),
       AreaCorner(third.cell_col, third.cell_row, third.area_col + 1, third.area_row + 1)},
  };
  const double shrink = Shrink(p.in);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    std::string query;
    for (char ch : c.query) query += ch == ' ' ? std::string("%20") : std::string(1, ch);
    const std::string dom = test::PageDom(p.path, "search=" + query, kWidth, kHeight);
    const std::vector<std::string> found = test::PageReports(dom, "search");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("\"message\":\"" + c.message), std::string::npos) << found[0];
    const std::vector<std::string> opened = test::PageReports(dom, "open");
    ASSERT_EQ(opened.size(), 1u);
    View v = ViewFromReport(opened[0]);
    const View at = ViewFromReport(found[0]);
    v.lon = at.lon;
    v.lat = at.lat;
    v.zoom = at.zoom;
    const Px a = PixelOf(v, shrink, c.nw), b = PixelOf(v, shrink, c.se);
    if (c.nw.lon == c.se.lon) {
      EXPECT_NEAR(a.x, v.width / 2.0, 0.01);
      EXPECT_NEAR(a.y, v.height / 2.0, 0.01);
      EXPECT_GE(v.zoom, 12);
      continue;
    }
    const double map_height = v.height - kPageFooterHeight;
    EXPECT_NEAR((a.x + b.x) / 2, v.width / 2.0, 0.5);
    EXPECT_NEAR((a.y + b.y) / 2, map_height / 2, 0.5);
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(b.x, v.width);
    EXPECT_LE(b.y, map_height);
    // Fitted: the box fills the room one way, less the margin (or a third
    // of it, for an area, which is shown with its neighbours).
    const double fill = std::max((b.x - a.x) / (v.width - 2.0 * kPageFitMargin),
                                 (b.y - a.y) / (map_height - 2.0 * kPageFitMargin));
    EXPECT_NEAR(fill, c.query.rfind("cell", 0) == 0 ? 1.0 : 1.0 / 3, 0.01);
  }

  // Queries it cannot use leave the view and say why.
  for (const auto& [query, message] : {std::pair<std::string, std::string>{"cell%20900%201", "cell 900, 1: outside the grid"},
                                        {"hello", "\\\"hello\\\": give a cell"}}) {
    const std::string dom = test::PageDom(p.path, "search=" + query, kWidth, kHeight);
    const std::vector<std::string> found = test::PageReports(dom, "search");
    const std::vector<std::string> opened = test::PageReports(dom, "open");
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(found[0].find("\"message\":\"" + message), std::string::npos) << found[0];
    EXPECT_EQ(test::JsonNumber(found[0], "zoom"), test::JsonNumber(opened[0], "zoom"));
  }
}

// The British Isles from the coast fixtures (Great Britain, Ireland, Skye,
// Shetland; 265 000 records in 364 cells): the page is a fraction of the
// SVG, opens in under 2 s and redraws a pan or zoom in under 50 ms (nine
// times in ten), as the page measures itself in the browser; its masks are
// right at the whole region and close up.
TEST(HtmlPage, TheBritishIslesOpenAndRedrawFast) {
  SKIP_WITHOUT_BROWSER();
  std::string source;
  for (const char* name : {"great_britain", "ireland", "skye", "shetland"})
    source += test::ReadFile(std::string(KAVELOR_FIXTURES) + "/coasts/" + name + ".sca");
  Page p;
  ConvertedPage(p, source);
  ASSERT_GT(p.file.polygons.size(), 200000u);
  const std::size_t page_size = p.dir.Read("page.html").size(), svg_size = RenderSvg(p.in).size();
  std::cout << "British Isles: " << p.file.polygons.size() << " records in " << p.file.cells.size()
            << " cells; page " << page_size << " bytes, SVG " << svg_size << " bytes\n";
  EXPECT_LT(page_size * 5, svg_size);

  const std::string dom = test::PageDom(p.path, "bench=1", 1280, 900);
  const std::vector<std::string> opened = test::PageReports(dom, "open");
  const std::vector<std::string> bench = test::PageReports(dom, "bench");
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(bench.size(), 1u);
  const double open_ms = test::JsonNumber(opened[0], "ms");
  std::cout << "opened in " << open_ms << " ms; redraws: " << bench[0] << "\n";
  EXPECT_LT(open_ms, 2000);
  // Nine frames in ten: on a loaded machine a single frame may wait for the
  // scheduler or the collector, whatever the page does (the worst is printed).
  EXPECT_LT(test::JsonNumber(bench[0], "p90"), 50);
  EXPECT_GT(test::JsonNumber(bench[0], "frames"), 50);

  // Inland and at sea, at the whole region and at views of each level.
  const GeoPoint land[] = {{-1.9, 52.48}, {-7.9, 53.3}, {-4.5, 57.0}, {-6.25, 57.35}};
  const GeoPoint sea[] = {{1.5, 56.0}, {-5.3, 53.8}, {-11.5, 54.0}};
  const double shrink = Shrink(p.in);
  const View whole = WholeRegion(p.in, kWidth, kHeight);
  const test::PngImage img = test::PageScreenshot(p.path, "hide=source,areas,cells,labels", kWidth, kHeight);
  for (const GeoPoint& g : land) {
    const Px c = PixelOf(whole, shrink, g);
    EXPECT_EQ(Classify(img.At(int(c.x), int(c.y))), Seen::kLand) << g.lon << ", " << g.lat;
  }
  for (const GeoPoint& g : sea) {
    const Px c = PixelOf(whole, shrink, g);
    EXPECT_EQ(Classify(img.At(int(c.x), int(c.y))), Seen::kBackground) << g.lon << ", " << g.lat;
  }
  for (double ppa : {3.0, 10.0, 30.0}) {
    View v;
    v.lon = land[0].lon;
    v.lat = land[0].lat;
    v.zoom = ZoomForAreaPixels(ppa);
    const test::PngImage close = test::PageScreenshot(p.path, Fragment(v, "hide=areas,cells,labels"), kWidth, kHeight);
    EXPECT_EQ(Classify(close.At(kWidth / 2 + 3, kHeight / 2 + 3)), Seen::kLand) << ppa;
  }
}

// ---------------------------------------------------------------------------
// Without a browser: the page is one file that refers to nothing outside
// it, and a file the SVG preview refuses is refused the same way.

TEST(HtmlPage, IsOneFileThatRefersToNothingOutside) {
  Page p;
  WritePage(p, kTwoCells, {});
  const std::string page = test::ReadFile(p.path);
  for (const char* outside : {"://", "src=", "<link", "url(", "@import", "<iframe"})
    EXPECT_EQ(page.find(std::string(outside)), std::string::npos) << outside;
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("4 polygons (3 water, 1 land) in 3 cells"), std::string::npos);
  EXPECT_EQ(page.find("source outline"), std::string::npos);
  EXPECT_EQ(page.find("no polygon records"), std::string::npos);

  LwmFile empty;
  PictureInput in;
  in.file = &empty;
  EXPECT_NE(RenderHtmlPage(in).find(">no cells and no polygon records to draw<"), std::string::npos);
}

TEST(HtmlPage, RefusesWhatTheSvgPreviewRefuses) {
  const std::string good = test::ReadFile(kTwoCells);
  const std::string cases[] = {
      "",                                                    // empty
      good.substr(0, good.find("LWMEnd")),                   // cut before its end
      good.substr(0, good.find("LWMPoint", good.find("LWMPoint") + 1)),  // inside a record
      test::ReadFile(std::string(KAVELOR_EXAMPLES) + "/lake.sca"),       // a source, not an output
  };
  for (const std::string& text : cases) {
    test::ScratchDir dir;
    dir.Write("OUTPUT.ASM", text);
    const std::string name = (dir.path() / "OUTPUT.ASM").string();
    std::ostringstream svg_out, svg_err, out, err;
    EXPECT_EQ(RunPreview({name, "-o", (dir.path() / "p.svg").string()}, svg_out, svg_err), 1);
    EXPECT_EQ(RunPreview({"--html", name}, out, err), 1);
    EXPECT_EQ(err.str(), svg_err.str());
    EXPECT_NE(err.str().find("kavelor-preview: error: "), std::string::npos) << err.str();
    EXPECT_FALSE(dir.Exists("OUTPUT.html"));
  }
}

}  // namespace
}  // namespace kav::preview
