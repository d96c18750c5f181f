/*
 * Drives the import: the SCASM head is written first, then the GeoJSON reader calls the writer
 * with one feature after another, and its rings go to the output at once. For a feature the writer
 * settles land or water, sorts the polygons into painting order and sends the exterior ring and
 * then the holes through one chain of cleaning, cutting, placing and size tests. Later rings paint
 * over earlier ones, so the order of output carries meaning. The counts are shared by reference
 * and returned at the end.
 */
#include "import/import_run.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "driver/state.h"
#include "import/geojson_reader.h"
#include "import/placed_ring.h"
#include "import/scasm_text.h"
#include "lwm/cell_book.h"
#include "outline/start.h"

namespace kav::import {

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Exterior rings by the area of their extent, largest first: a polygon that
// lies in a hole of another lies in its extent too, so it comes after the
// hole and paints over it.
std::vector<std::size_t> PaintOrder(const std::vector<PolygonRings>& polygons) {
  std::vector<double> size(polygons.size(), 0);
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    if (polygons[k].empty()) continue;
    const Extent e = ExtentOf(polygons[k][0]);
    // Square degrees are enough for ranking: an extent of 10 by 10 gives 100 and precedes one of 2
    // by 2 with 4. Polygons without rings keep 0, and the stable sort leaves ties in file order.
    size[k] = (e.east - e.west) * (e.north - e.south);
  }
  std::vector<std::size_t> order(polygons.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return size[a] > size[b]; });
  return order;
}

// Skipped rings cause a warning, Dropped ones only add to a counter.
enum class RingResult { Written, Skipped, Dropped };

class FeatureWriter {
 public:
  FeatureWriter(std::ostream& out, const ImportOptions& options, const WarningSink& warn,
                ImportCounts& counts)
      : out_(out), options_(options), warn_(warn), counts_(counts) {
    CellBook book;
    SetStartingValues(grid_, book);
  }

  void Write(const Feature& f) {
    ++counts_.features;
    const std::string label = FeatureLabel(f);
    if (f.null_geometry) {
      warn_(label + " has no geometry; skipped");
      return;
    }
    bool land = !options_.water;
    if (!options_.kind_property.empty() && f.has_kind) {
      // Tests whether there is an answer, not which one: a water value holds false and still
      // enters this branch.
      if (const auto kind = LandFromKindValue(f.kind)) {
        land = *kind;
      } else {
        warn_(label + ": " + options_.kind_property + " \"" + f.kind +
              "\" says neither land nor water; taken as " + (land ? "land" : "water"));
      }
    }
    const std::vector<std::size_t> order = PaintOrder(f.polygons);
    for (std::size_t k = 0; k < order.size(); ++k) {
      const PolygonRings& polygon = f.polygons[order[k]];
      // Named by its place in the file, not in the painting order.
      const std::string polygon_name = label + ", polygon " + std::to_string(order[k] + 1);
      for (std::size_t r = 0; r < polygon.size(); ++r) {
        const std::string ring_name =
            r == 0 ? polygon_name + ", outer ring" : polygon_name + ", hole " + std::to_string(r);
        // A hole is painted as the opposite kind over its exterior ring: in a land polygon it is
        // written as water.
        const RingResult result = ImportRing(polygon[r], ring_name, r == 0 ? land : !land);
        if (r == 0 && result != RingResult::Written) {
          // The holes go with their exterior ring.
          if (result == RingResult::Skipped && polygon.size() > 1)
            warn_(polygon_name + ": its " + std::to_string(polygon.size() - 1) +
                  (polygon.size() == 2 ? " hole is" : " holes are") + " skipped with it");
          break;
        }
      }
    }
  }

 private:
  RingResult ImportRing(const Ring& given, const std::string& name, bool land) {
    Ring ring = OpenRing(given);
    if (ring.size() < 3) return Skip(name + " has fewer than three distinct points; skipped");
    const Extent e = ExtentOf(ring);
    // Comes before the thinning and the crossing test, so a ring wholly outside the box raises no
    // crossing warning.
    if (options_.box && !Overlaps(e, *options_.box)) return Drop(counts_.rings_outside_box);
    if (options_.simplify_m > 0) {
      // A degree of longitude shrinks towards the poles, so its length is taken at the middle
      // latitude: 45 for a ring from 40 to 50.
      const double lat = (e.south + e.north) / 2;
      Simplify(ring, options_.simplify_m, MetPerDegLonAt(grid_, lat), grid_.MetPerDegLat);
    }
    // After the thinning, which may take out a small loop.
    if (CrossesItself(ring)) return Skip(name + " crosses itself; skipped");
    if (options_.box && !Within(e, *options_.box)) {
      ring = ClipToBox(ring, *options_.box);
      // Overlapping extents do not mean that the ring reaches the box: the box may lie in the
      // notch of an L-shaped ring.
      if (ring.size() < 3) return Drop(counts_.rings_outside_box);
    }
    PlacedRing placed = PlaceRing(ring, grid_);
    Tidy(placed.points);
    const double area = AreaSquareMetres(placed.points);
    if (placed.points.size() < 3 || area == 0) return Drop(counts_.rings_thinned_away);
    // The area is signed by direction: -500 is tested as 500 here and makes the ring turn round
    // below.
    if (std::fabs(area) < options_.min_area_m2) return Drop(counts_.rings_too_small);
    // Every ring counter-clockwise on the map, the direction of the sample
    // scenery: the tool fills a ring whichever way it runs.
    if (area < 0) std::reverse(placed.points.begin(), placed.points.end());
    WriteRing(out_, {name, land, options_.altitude}, placed);
    ++counts_.rings_written;
    counts_.vertices_written += static_cast<long>(placed.points.size());
    return RingResult::Written;
  }

  RingResult Skip(const std::string& why) {
    warn_(why);
    ++counts_.rings_skipped;
    return RingResult::Skipped;
  }
  static RingResult Drop(long& count) {
    ++count;
    return RingResult::Dropped;
  }

  std::ostream& out_;
  const ImportOptions& options_;
  const WarningSink& warn_;
  ImportCounts& counts_;
  GridConstants grid_;
};

}  // namespace

std::optional<bool> LandFromKindValue(const std::string& value) {
  const std::string v = Lower(value);
  // Water words are tried first and match anywhere, so "inland water" is water although it holds
  // "land".
  for (const char* w : {"water", "lake", "sea", "ocean", "river", "reservoir"})
    if (v.find(w) != std::string::npos) return false;
  // "island" and "grassland" are land through the word itself.
  if (v.find("land") != std::string::npos) return true;
  return std::nullopt;
}

ImportCounts ImportGeoJson(std::istream& in, const std::string& name, std::ostream& out,
                           const ImportOptions& options, const WarningSink& warn) {
  ImportCounts counts;
  WriteFileHead(out, name);
  FeatureWriter writer(out, options, warn, counts);
  ReaderOptions reader;
  reader.kind_property = options.kind_property;
  reader.progress = options.progress;
  ReadGeoJson(in, name, reader, [&writer](Feature& f) { writer.Write(f); });
  return counts;
}

}  // namespace kav::import
