// Reading GeoJSON polygons feature by feature: a FeatureCollection, a bare
// Feature or a bare geometry is read as a stream of JSON events, and every
// feature is handed over as soon as it ends, so that memory is bounded by
// the largest feature, not by the file.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace kav::import {

struct LonLat {
  double lon = 0, lat = 0;
  friend bool operator==(const LonLat&, const LonLat&) = default;
};
// A ring as written in the file: its closing position is still there.
using Ring = std::vector<LonLat>;
// The exterior ring first, then the holes.
using PolygonRings = std::vector<Ring>;

struct Feature {
  long index = 0;  // 1 for the first feature of the file
  std::string name;  // the "name" property (any case), empty when there is none
  // The value of the kind property, when the feature has it as a string.
  bool has_kind = false;
  std::string kind;
  // Empty for a feature whose geometry is null.
  std::vector<PolygonRings> polygons;
  bool null_geometry = false;
};

struct ReaderOptions {
  std::string kind_property;  // empty: no kind property is read
  // Called after every feature with the bytes read so far; may be empty.
  std::function<void(std::uint64_t)> progress;
};

// Reads the GeoJSON text of in; name is the file's name for messages.
// Calls on_feature for every feature with a Polygon or MultiPolygon (or
// null) geometry, in file order. Throws ImportError, naming the file and
// the byte offset or feature, for a text that is not JSON, not GeoJSON, has
// a geometry of another type, or coordinates that are not numbers or lie
// outside -180..180 degrees of longitude and -90..90 of latitude.
void ReadGeoJson(std::istream& in, const std::string& name, const ReaderOptions& options,
                 const std::function<void(Feature&)>& on_feature);

// How a feature is named in messages: feature 3 "Lesotho", or feature 3.
std::string FeatureLabel(const Feature& f);

}  // namespace kav::import
