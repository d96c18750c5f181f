/*
 * Draws a parsed output file, with optional source outlines, as one SVG string. RenderSvg first
 * gets a MapFrame from FrameFor, which fits the view to the data, and then converts all degrees to
 * pixels through that frame. The helpers append to the same string, and the order of the calls is
 * the paint order: polygons, grid, outlines and labels inside a clipped group, then border, legend
 * and scale bar. The input's file pointer must be set, while outlines may be null.
 */
#include "preview/svg_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "preview/svg_text.h"

namespace kav::preview {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Kilometres per degree of longitude on the equator, as the tool measures.
constexpr double kKmPerDegreeLon = 20037.5 / 180.0;
// The footer under the map holds the legend and the scale bar; the map is
// never narrower than they need, nor lower than a strip.
constexpr double kMinMapWidth = 720;
constexpr double kMinMapHeight = 120;
// This comes on top of the lower margin, so 24 + 58 = 82 pixels lie under the map; the legend's
// second line has its baseline at 46.
constexpr double kFooterHeight = 58;
// Grid lines closer than this many pixels would only grey the map.
constexpr double kMinAreaSpacing = 5;
constexpr double kMinCellSpacing = 2;

const double kAreaWidthDeg = 360.0 / kCellColumns / kAreasPerCell;
const double kAreaHeightDeg = 180.0 / kCellRows / kAreasPerCell;

// Grid coordinates count areas eastward from longitude -180 and southward from latitude 90. Whole
// numbers are area borders and multiples of kAreasPerCell are cell borders. Longitude 0 gives half
// of kCellColumns * kAreasPerCell.
double GridXOfLon(double lon) { return (lon + 180.0) * kCellColumns * kAreasPerCell / 360.0; }
double GridYOfLat(double lat) { return (90.0 - lat) * kCellRows * kAreasPerCell / 180.0; }

// The bounds start inverted at infinity, so the first point sets all four and Empty holds until
// then. A single point gives west == east, which does not count as empty.
struct Box {
  double west = std::numeric_limits<double>::infinity();
  double east = -std::numeric_limits<double>::infinity();
  double south = std::numeric_limits<double>::infinity();
  double north = -std::numeric_limits<double>::infinity();
  bool Empty() const { return west > east; }
  void Add(const GeoPoint& p) {
    west = std::min(west, p.lon);
    east = std::max(east, p.lon);
    south = std::min(south, p.lat);
    north = std::max(north, p.lat);
  }
};

// Two opposite corners are enough, because Add sorts out which is the smaller and the larger.
void AddArea(Box& box, int cell_col, int cell_row, int area_col, int area_row) {
  box.Add(AreaCorner(cell_col, cell_row, area_col, area_row));
  box.Add(AreaCorner(cell_col, cell_row, area_col + 1, area_row + 1));
}

// Two decimals place things to a hundredth of a pixel. SVG needs a decimal point, so the C numeric
// locale must use one.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The buffer fits exactly: '#', six digits and the terminating null. Each channel is one byte and
// so never needs more than two digits; kWater gives #2f6fc0.
std::string Colour(Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

void AppendPoints(std::string& out, const MapFrame& f, const std::vector<GeoPoint>& pts) {
  for (std::size_t k = 0; k < pts.size(); ++k) {
    if (k) out += ' ';
    out += Num(f.X(pts[k].lon));
    out += ',';
    out += Num(f.Y(pts[k].lat));
  }
}

// Lines of the area grid and the stronger cell borders inside the view.
void AppendGrid(std::string& out, const MapFrame& f) {
  // Margin and view origin cancel in the difference, leaving pixels per degree. The y difference
  // is taken the other way round because y grows downward.
  const double area_px = kAreaWidthDeg * (f.X(1) - f.X(0));
  const double area_py = kAreaHeightDeg * (f.Y(0) - f.Y(1));
  // Rounding inward keeps only lines within the view; with none inside, the start exceeds the end
  // and the loop does not run. Grid rows count from the north, so the northern edge gives the
  // first row.
  const long x0 = static_cast<long>(std::ceil(GridXOfLon(f.West())));
  const long x1 = static_cast<long>(std::floor(GridXOfLon(f.East())));
  const long y0 = static_cast<long>(std::ceil(GridYOfLat(f.North())));
  const long y1 = static_cast<long>(std::floor(GridYOfLat(f.South())));
  const std::string top = Num(f.Y(f.North())), bottom = Num(f.Y(f.South()));
  const std::string left = Num(f.X(f.West())), right = Num(f.X(f.East()));

  std::string areas, cells;
  for (long g = x0; g <= x1; ++g) {
    // The remainder is also 0 for negative multiples, so cell borders are still recognised when
    // the view reaches west of -180.
    const bool cell = g % kAreasPerCell == 0;
    // Cell borders are judged by the width of a whole cell, so they can remain when the area lines
    // are already too dense to draw.
    if (cell ? area_px * kAreasPerCell < kMinCellSpacing : area_px < kMinAreaSpacing) continue;
    (cell ? cells : areas) += "M" + Num(f.X(LonOfGridX(g))) + " " + top + "V" + bottom;
  }
  for (long g = y0; g <= y1; ++g) {
    const bool cell = g % kAreasPerCell == 0;
    if (cell ? area_py * kAreasPerCell < kMinCellSpacing : area_py < kMinAreaSpacing) continue;
    (cell ? cells : areas) += "M" + left + " " + Num(f.Y(LatOfGridY(g))) + "H" + right;
  }
  if (!areas.empty())
    out += "<path d=\"" + areas + "\" stroke=\"#000\" stroke-opacity=\"0.16\" stroke-width=\"0.6\"/>\n";
  if (!cells.empty())
    out += "<path d=\"" + cells + "\" stroke=\"#303030\" stroke-width=\"1.6\"/>\n";
}

// A label with column and row in the north-west corner of the visible part
// of every cell that has room for one.
void AppendCellLabels(std::string& out, const MapFrame& f) {
  // Rounding down at both ends includes cells that are only partly visible.
  const long c0 = static_cast<long>(std::floor(GridXOfLon(f.West()) / kAreasPerCell));
  const long c1 = static_cast<long>(std::floor(GridXOfLon(f.East()) / kAreasPerCell));
  const long r0 = static_cast<long>(std::floor(GridYOfLat(f.North()) / kAreasPerCell));
  const long r1 = static_cast<long>(std::floor(GridYOfLat(f.South()) / kAreasPerCell));
  // A view with this many cells gets no labels at all, which also bounds the loops below.
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > 2000) return;
  std::string labels;
  for (long r = r0; r <= r1; ++r) {
    for (long c = c0; c <= c1; ++c) {
      // The cell is cut to the view before its size is tested, so a large cell whose corner lies
      // outside still gets its label at the visible edge, and a cell showing only 80 pixels of
      // width gets none.
      const double left = std::max(f.X(LonOfGridX(double(c) * kAreasPerCell)), f.X(f.West()));
      const double right = std::min(f.X(LonOfGridX(double(c + 1) * kAreasPerCell)), f.X(f.East()));
      const double top = std::max(f.Y(LatOfGridY(double(r) * kAreasPerCell)), f.Y(f.North()));
      const double bottom = std::min(f.Y(LatOfGridY(double(r + 1) * kAreasPerCell)), f.Y(f.South()));
      if (right - left < 90 || bottom - top < 22) continue;
      labels += "<text x=\"" + Num(left + 5) + "\" y=\"" + Num(top + 15) + "\">cell " +
                std::to_string(c) + ", " + std::to_string(r) + "</text>\n";
    }
  }
  if (labels.empty()) return;
  out += "<g font-family=\"sans-serif\" font-size=\"12\" font-weight=\"bold\" fill=\"#303030\" "
         "stroke=\"#ffffff\" stroke-width=\"3\" stroke-opacity=\"0.8\" paint-order=\"stroke\">\n" +
         labels + "</g>\n";
}

std::string ScaleText(double km) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g km", km);
  return buf;
}

// A bar of a round length in kilometres, right-aligned at x_right.
void AppendScaleBar(std::string& out, const MapFrame& f, double x_right, double y) {
  // The bar is the longest of 1, 2 or 5 times a power of ten that fits in 160 pixels. At 0.5 km
  // per pixel the target is 80 km: the power is 10, 5 * 10 = 50 fits, and the bar is 100 pixels
  // long.
  const double target = 160 * f.KmPerPixel();
  double km = std::pow(10.0, std::floor(std::log10(target)));
  // The larger step must be tried first, since the first that fits ends the search; if neither
  // fits, the plain power of ten stays.
  for (double step : {5.0, 2.0}) {
    if (km * step <= target) {
      km *= step;
      break;
    }
  }
  const double len = km / f.KmPerPixel();
  const double x0 = x_right - len;
  out += "<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#202020\">\n";
  out += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(y) + "\" width=\"" + Num(len / 2) +
         "\" height=\"6\" fill=\"#202020\"/>\n";
  out += "<rect x=\"" + Num(x0 + len / 2) + "\" y=\"" + Num(y) + "\" width=\"" + Num(len / 2) +
         "\" height=\"6\" fill=\"#ffffff\" stroke=\"#202020\" stroke-width=\"1\"/>\n";
  out += "<text x=\"" + Num(x0) + "\" y=\"" + Num(y + 20) + "\">0</text>\n";
  out += "<text x=\"" + Num(x_right) + "\" y=\"" + Num(y + 20) + "\" text-anchor=\"end\">" +
         ScaleText(km) + "</text>\n</g>\n";
}

void AppendLegend(std::string& out, const PictureInput& in, double x, double y) {
  std::size_t land = 0;
  for (const LwmPolygon& p : in.file->polygons) land += p.land ? 1 : 0;
  const std::size_t water = in.file->polygons.size() - land;

  out += "<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#202020\">\n";
  // y is the text baseline, so the swatch starts 10 pixels above it to stand level with the words.
  auto swatch = [&](double at, Rgb c, const std::string& text) {
    out += "<rect x=\"" + Num(at) + "\" y=\"" + Num(y - 10) + "\" width=\"18\" height=\"12\" fill=\"" +
           Colour(c) + "\" stroke=\"#202020\" stroke-width=\"0.5\"/>\n";
    out += "<text x=\"" + Num(at + 24) + "\" y=\"" + Num(y) + "\">" + text + "</text>\n";
  };
  auto line = [&](double at, const std::string& style, const std::string& text) {
    out += "<path d=\"M" + Num(at) + " " + Num(y - 4) + "h22\" " + style + "/>\n";
    out += "<text x=\"" + Num(at + 28) + "\" y=\"" + Num(y) + "\">" + text + "</text>\n";
  };
  swatch(x, kWater, "water");
  swatch(x + 78, kLand, "land");
  // The line styles are written out again here, so a change in AppendGrid must be repeated. The
  // area sample is more opaque than the grid's own 0.16.
  line(x + 146, "stroke=\"#000\" stroke-opacity=\"0.35\" stroke-width=\"0.6\"", "area border");
  line(x + 256, "stroke=\"#303030\" stroke-width=\"1.6\"", "cell border");
  // Only a null pointer hides this entry; an empty list still shows it, and the summary then says
  // 0 outlines.
  if (in.outlines) line(x + 360, "stroke=\"" + Colour(kSourceLine) + "\" stroke-width=\"1\"", "source outline");

  std::string summary = XmlText(in.file_name) + ": " + CountText(in.file->polygons.size(), "polygon") +
                        " (" + std::to_string(water) + " water, " + std::to_string(land) +
                        " land) in " + CountText(in.file->cells.size(), "cell");
  if (in.outlines)
    summary += "; " + XmlText(in.source_name) + ": " + CountText(in.outlines->size(), "outline");
  out += "<text x=\"" + Num(x) + "\" y=\"" + Num(y + 22) + "\" fill=\"#505050\">" + summary +
         "</text>\n</g>\n";
}

}  // namespace

// The longer side of the view, after shortening longitudes, is scaled to longest_side. For 10 by
// 10 degrees around latitude 60, shrink is 0.5, so 1000 pixels give k_ = 100 and kx_ = 50, a map
// of 500 by 1000. That is below 720 wide, so the view grows to 14.4 degrees. The view must have
// some extent, or the scale would divide by zero.
MapFrame::MapFrame(double west, double east, double south, double north, double longest_side)
    : west_(west), east_(east), south_(south), north_(north) {
  // The lower bound keeps kx_ above zero near a pole, where the cosine vanishes; the widening
  // below divides by kx_.
  const double shrink = std::max(0.01, std::cos((south_ + north_) / 2 * kPi / 180.0));
  k_ = longest_side / std::max((east_ - west_) * shrink, north_ - south_);
  kx_ = k_ * shrink;
  // Widen a narrow or low view about its middle, at the same scale.
  if (MapWidth() < kMinMapWidth) {
    // Widening can take the view beyond 180 degrees, and the map beyond longest_side if that is
    // under the minimum.
    const double half = kMinMapWidth / kx_ / 2, mid = (west_ + east_) / 2;
    west_ = mid - half;
    east_ = mid + half;
  }
  if (MapHeight() < kMinMapHeight) {
    const double half = kMinMapHeight / k_ / 2, mid = (south_ + north_) / 2;
    south_ = mid - half;
    north_ = mid + half;
  }
}

// A pixel spans 1 / kx_ degrees of longitude, each shortened by the same factor that is in kx_, so
// the factor cancels and k_ alone remains.
double MapFrame::KmPerPixel() const { return kKmPerDegreeLon / k_; }

// Every polygon contributes its whole area as well as its vertices, since these may lie outside
// the area. Labelled cells count only if neither polygons nor outlines gave a point, and with no
// cells either, one area of the middle cell is shown, so the box is never empty.
MapFrame FrameFor(const PictureInput& in) {
  Box box;
  for (const LwmPolygon& p : in.file->polygons) {
    AddArea(box, p.cell_col, p.cell_row, p.area_col, p.area_row);
    for (const GeoPoint& v : p.vertices) box.Add(v);
  }
  if (in.outlines)
    for (const SourceOutline& o : *in.outlines)
      for (const GeoPoint& v : o.points) box.Add(v);
  if (box.Empty())
    for (const LwmCell& c : in.file->cells) {
      // The first and the last area together span the whole cell.
      AddArea(box, c.col, c.row, 0, 0);
      AddArea(box, c.col, c.row, kAreasPerCell - 1, kAreasPerCell - 1);
    }
  if (box.Empty()) AddArea(box, kCellColumns / 2, kCellRows / 2, 0, 0);

  // Padding is 6 percent of the extent but at least 0.3 of an area, which gives even a box without
  // extent some size. A single area takes the minimum and yields a view 1.6 areas wide.
  const double pad_x = std::max((box.east - box.west) * 0.06, kAreaWidthDeg * 0.3);
  const double pad_y = std::max((box.north - box.south) * 0.06, kAreaHeightDeg * 0.3);
  return MapFrame(box.west - pad_x, box.east + pad_x, box.south - pad_y, box.north + pad_y,
                  in.longest_side);
}

std::string RenderSvg(const PictureInput& in) {
  const MapFrame f = FrameFor(in);
  const double m = f.Margin();
  const double width = std::ceil(f.MapWidth() + 2 * m);
  const double map_bottom = m + f.MapHeight();
  const double height = std::ceil(map_bottom + m + kFooterHeight);

  std::string out;
  // The size is only an estimate to save reallocations; the string grows beyond it if needed.
  out.reserve(4096 + in.file->polygons.size() * 256);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\">\n";
  out += "<title>" + XmlText(in.file_name) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out += "<defs><clipPath id=\"map\"><rect x=\"" + Num(m) + "\" y=\"" + Num(m) + "\" width=\"" +
         Num(f.MapWidth()) + "\" height=\"" + Num(f.MapHeight()) + "\"/></clipPath></defs>\n";
  out += "<rect x=\"" + Num(m) + "\" y=\"" + Num(m) + "\" width=\"" + Num(f.MapWidth()) +
         "\" height=\"" + Num(f.MapHeight()) + "\" fill=\"" + Colour(kBackground) + "\"/>\n";
  out += "<g clip-path=\"url(#map)\" fill=\"none\">\n";

  // Crisp edges: pieces that meet on an area border show no seam, so any
  // line of background between them is a real gap.
  out += "<g stroke=\"none\" fill-rule=\"evenodd\" shape-rendering=\"crispEdges\">\n";
  const std::string water = Colour(kWater), land = Colour(kLand);
  for (const LwmPolygon& p : in.file->polygons) {
    out += "<polygon fill=\"" + (p.land ? land : water) + "\" points=\"";
    AppendPoints(out, f, p.vertices);
    // The title holds just numbers and fixed words, so it needs no escaping.
    out += "\"><title>line " + std::to_string(p.line) + ": cell " + std::to_string(p.cell_col) +
           ", " + std::to_string(p.cell_row) + ", area " + std::to_string(p.area_col) + ", " +
           std::to_string(p.area_row) + (p.land ? ", land" : ", water") + "</title></polygon>\n";
  }
  out += "</g>\n";

  AppendGrid(out, f);

  if (in.outlines && !in.outlines->empty()) {
    out += "<g stroke=\"" + Colour(kSourceLine) +
           "\" stroke-width=\"1\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
    // A polyline does not close itself, so an outline whose last point differs from its first
    // shows the gap.
    for (const SourceOutline& o : *in.outlines) {
      out += "<polyline points=\"";
      AppendPoints(out, f, o.points);
      out += "\"><title>source line " + std::to_string(o.line) + "</title></polyline>\n";
    }
    out += "</g>\n";
  }
  // Labels come after the outlines so that no line crosses their text, but still inside the
  // clipped group.
  AppendCellLabels(out, f);
  out += "</g>\n";
  const bool nothing = in.file->polygons.empty() && (!in.outlines || in.outlines->empty());
  if (nothing)
    out += "<text x=\"" + Num(m + f.MapWidth() / 2) + "\" y=\"" + Num(m + f.MapHeight() / 2) +
           "\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"16\" "
           "fill=\"#505050\">" + std::string(in.file->cells.empty() ? "no cells and " : "") +
           "no polygon records to draw</text>\n";
  // The border follows the clipped group; inside it, the outer half of the stroke would be cut
  // off.
  out += "<rect x=\"" + Num(m) + "\" y=\"" + Num(m) + "\" width=\"" + Num(f.MapWidth()) +
         "\" height=\"" + Num(f.MapHeight()) + "\" fill=\"none\" stroke=\"#808080\"/>\n";

  AppendLegend(out, in, m, map_bottom + 24);
  // The map is at least 720 pixels wide and the bar at most 160, so the bar starts 560 or more
  // from the map's left edge, clear of the legend entry at 360.
  AppendScaleBar(out, f, width - m, map_bottom + 14);
  out += "</svg>\n";
  return out;
}

}  // namespace kav::preview
