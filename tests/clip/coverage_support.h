// How well the records of a conversion cover the outline they come from:
// the records and the source outlines brought into one frame (global area
// units), and sample points on a fine grid in every area the outline
// crosses, tested by the even-odd rule against both.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "clip/clip_support.h"

namespace kav::test {

// A point in global area units: x eastward from 180 W, y southward from
// the North Pole, one unit per area side.
struct GPt {
  double x, y;
};
using GPolygon = std::vector<GPt>;

GPt GlobalFromDegrees(double lon, double lat);
// The vertices of a record in global area units.
GPolygon RecordPolygon(const Record& r);
// Even-odd rule; the polygon is closed from its last vertex to its first.
bool InsidePolygon(const GPolygon& p, GPt q);

// A conversion run through the statement loop, with the outlines it traced.
struct Converted {
  std::vector<GPolygon> outlines;  // every outline's vertices, as traced
  std::vector<Record> records;     // the records of the output file
  std::vector<std::string> diagnostics;
  std::string output;  // the output file
};
Converted ConvertWithOutlines(const std::string& sca);

// Sample counts of one area: points inside the outline, points covered by
// the records of the area, and points that are both.
struct AreaCoverage {
  long col = 0, row = 0;
  long inside = 0, covered = 0, both = 0;
  // The outline only clips the area at a corner: it passes the area once,
  // in and out over two borders that meet in a corner, both times within a
  // quarter of a side from that corner.
  bool corner_clip = false;
};

struct Coverage {
  // Summed over the areas the outline crosses, areas it only clips at a
  // corner left out.
  long inside = 0, covered = 0, both = 0;
  std::vector<AreaCoverage> areas;  // every crossed area, corner clips too
  double Recall() const { return inside == 0 ? 1 : static_cast<double>(both) / inside; }
  double Precision() const { return covered == 0 ? 1 : static_cast<double>(both) / covered; }
};
std::ostream& operator<<(std::ostream& o, const Coverage& c);

// Measures the records against one outline on samples x samples points
// per area, in every area whose open square some segment of the outline
// passes through.
Coverage MeasureCoverage(const GPolygon& outline, const std::vector<Record>& records,
                         int samples = 64);

// A vertex in metres east and north of the reference point.
struct Metres {
  double east, north;
};
// A regular polygon of n corners on a circle of the given diameter, the
// first corner at first_deg (counter-clockwise from east), going round
// counter-clockwise on the map or clockwise.
std::vector<Metres> RegularPolygon(int n, double diameter_m, double first_deg,
                                   bool counter_clockwise);
// A star-shaped island of about the given mean radius, with an irregular
// coast of n vertices: the same for the same seed.
std::vector<Metres> Island(unsigned seed, double radius_m, int n);

// A water outline in SCASM: a kind comment, a RefPoint at lat (north) and
// lon (east), and a Points list of the vertices.
std::string WaterScasm(double lat, double lon, const std::vector<Metres>& vertices);

}  // namespace kav::test
