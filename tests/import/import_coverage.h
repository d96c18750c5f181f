// The GeoJSON side of a round trip: the polygons read straight from the
// file's JSON text (a whole-document parse, apart from the import's
// streaming reader), and the import of the file converted by the tool
// with those polygons as the outlines its records are measured against.
#pragma once

#include <string>
#include <vector>

#include "clip/coverage_support.h"
#include "import/geojson_reader.h"
#include "import/import_run.h"

namespace kav::test {

struct GeoRing {
  std::vector<import::LonLat> points;  // as written, closing position included
  bool land = true;                    // the kind the ring paints
  bool hole = false;
  // The feature and part as the import's warnings name them:
  // feature 3 "Lesotho", polygon 1.
  std::string part;
  std::string ring;  // the part and "outer ring" or "hole 2"
};

// Every ring of every Polygon and MultiPolygon of a FeatureCollection,
// Feature or geometry, in file order, with the kind the import gives it.
std::vector<GeoRing> GeoJsonRings(const std::string& geojson, const import::ImportOptions& options);

// The kind line of the import for a ring of this kind.
std::string KindLine(bool land);

struct GeoRoundTrip {
  std::string sca;                 // the import
  std::vector<GeoRing> rings;      // the GeoJSON's rings
  Converted converted;  // measured against the GeoJSON's rings
  Converted tool;       // the same conversion with the outlines the tool traced
  std::vector<std::string> warnings;    // of the import
};

// Imports geojson with options, converts the import with the tool, and
// puts the GeoJSON's rings, in global area units, in place of the traced
// outlines; each ring filled on its own, the fills of a kind joined. The
// rings of a part that the import skipped with a warning are left out.
GeoRoundTrip ConvertGeoJson(const std::string& geojson, const import::ImportOptions& options = {});

}  // namespace kav::test
