// How well the records of a conversion cover the outline they come from:
// the records and the source outlines brought into one frame (global area
// units), and sample points on a fine grid in every area the outline
// crosses, tested by the even-odd rule against both.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "clip/clip_support.h"
#include "clip/square_clip.h"

namespace kav::test {

GPt GlobalFromDegrees(double lon, double lat);
// The vertices of a record in global area units.
GPolygon RecordPolygon(const Record& r);
// Even-odd rule; the polygon is closed from its last vertex to its first.
bool InsidePolygon(const GPolygon& p, GPt q);

// A conversion run through the statement loop, with the outlines it traced.
struct Converted {
  std::vector<GPolygon> outlines;  // every outline's vertices, as traced
  // every outline's points as the tool placed them on whole point units
  std::vector<GPolygon> traced;
  // The kind line each outline's records carry, by outline.
  std::vector<std::string> kinds;
  std::vector<Record> records;     // the records of the output file
  std::vector<std::string> diagnostics;
  std::string output;  // the output file
  // How the rings of one kind make its part: false, by the even-odd rule
  // over all of them; true, each ring filled and the fills joined, for
  // rings of one kind that nest (an island in a lake in an island, each
  // ring painted over the one around it).
  bool join_ring_fills = false;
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

// --- Exactness of the records where an outline crosses an area ---------

// Proper crossings of two non-adjacent edges of a closed polygon, and
// overlaps of two collinear edges (a crossing too, but counted apart when
// both lie on the border of the square from 0 to side: zero-width
// connectors along the area border).
struct SelfContact {
  int crossings = 0, border_overlaps = 0;
};
SelfContact SelfContacts(const GPolygon& p, double side);

// One area an outline crosses or touches, measured on samples x samples
// points at the centres of a regular grid; shares are of the area square.
struct AreaExactness {
  long col = 0, row = 0;
  double exact_inside = 0;  // the outline's part, exactly
  double inside = 0, covered = 0, missing = 0, extra = 0;  // sampled
  // Wrong samples (missing or extra) further than the tolerance from the
  // outline and from the area border.
  long far_wrong = 0;
  bool crossed = false;  // the outline passes through the open square
  double Error() const { return missing + extra; }
};

// Counts over every record of a file.
struct RecordFaults {
  long records = 0;
  long self_crossing = 0;    // records with a proper crossing of edges
  // Of those, records in an area where the outline as the tool placed it
  // on whole point units crosses itself: the record can only follow it.
  long self_crossing_placed = 0;
  long border_overlaps = 0;  // records with collinear edges on the border
  long zero_area = 0;
  long duplicates = 0;  // a record equal to an earlier one of its area and kind
  long untouched = 0;   // records in an area that no outline of their
                        // kind touches and that lies outside all of them
};

struct Exactness {
  std::size_t rings = 0;              // outlines measured, joined where a RefPoint cut them
  std::vector<AreaExactness> areas;  // every area an outline crosses or touches
  double exact_inside = 0, inside = 0, covered = 0, missing = 0, extra = 0;
  long far_wrong = 0;  // summed over the areas
  RecordFaults faults;
  std::vector<std::string> unmatched_kinds;  // kind lines of records without an outline

  double Recall() const { return inside == 0 ? 1 : (inside - missing) / inside; }
  double Precision() const { return covered == 0 ? 1 : (covered - extra) / covered; }
  // Missing plus extra area as a share of the outline's area in the areas.
  double ErrorShare() const { return inside == 0 ? 0 : (missing + extra) / inside; }
  // The area with the largest missing plus extra share, or null.
  const AreaExactness* Worst() const;
  // Every crossed area right up to the tolerance, at most 1 % missing plus
  // extra, and no faulty record.
  bool Accepted() const;
};

// How far from the outline or from the area border a wrong sample may lie,
// in point units, and the share of missing plus extra area a file may have.
constexpr double kToleranceUnits = 1.5;
constexpr double kMaxErrorShare = 0.01;

// Measures a conversion: the outlines are grouped by kind line with the
// records that carry it, an outline that does not end where it began (cut
// by a RefPoint) joined with the ones after it until the ring closes; in
// every area a group's rings cross or touch, the union of the area's
// records (each by the even-odd rule) is compared with the rings' part
// (even-odd over the group's rings).
// With on_whole_units, the outlines are taken as the tool placed their
// points on whole point units (floored): the records can follow the
// outline no closer than that, and narrow outlines lose more than the
// error share allows to it alone.
Exactness MeasureExactness(const Converted& c, int samples = 256, bool on_whole_units = false);

// One line of figures: recall, precision, error share, worst area, far
// samples and record faults.
std::string ExactnessLine(const Exactness& e);

// The rule the coverage tests hold every file to. Against the outline as
// the tool placed it on whole point units the records must be Accepted();
// against the outline as given only no wrong sample may lie far from
// outline and border: there the missing and extra area also counts the
// flooring of the vertices, which narrow outlines lose more to than the
// error share allows, and says nothing about the records.
struct FileJudgement {
  Exactness placed;  // against the outline on whole point units
  Exactness given;   // against the outline as given, on 64 samples per area side
  bool Accepted() const { return placed.Accepted() && given.far_wrong == 0; }
  // What fails the rule, "" when nothing does.
  std::string WhyRejected() const;
};
// samples: per area side for the placed outline; 0 takes what the tests
// take, 256, or 64 for a file of more than 20 000 records, whose areas are
// too many for the finer grid.
FileJudgement JudgeFile(const Converted& c, int samples = 0);

}  // namespace kav::test
