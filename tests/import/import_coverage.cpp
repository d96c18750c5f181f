/*
 * Collects the rings of a parsed GeoJSON text and sets them beside the import and conversion of
 * the same text. The walk goes from document to feature to geometry to polygon, handing down the
 * land flag and a growing label until the rings land in one shared vector. Rings whose labels
 * begin an import warning are then left out as outlines, so the label wording must stay in step
 * with the warnings.
 */
#include "import/import_coverage.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <sstream>

namespace kav::test {

namespace {

using nlohmann::json;

void AddPolygon(const json& rings, bool land, const std::string& part, std::vector<GeoRing>& out) {
  for (std::size_t r = 0; r < rings.size(); ++r) {
    GeoRing g;
    g.part = part;
    g.ring = part + (r == 0 ? ", outer ring" : ", hole " + std::to_string(r));
    g.hole = r > 0;
    // A hole paints the opposite kind of its polygon: water in a land polygon, land in a water
    // one.
    g.land = g.hole ? !land : land;
    for (const json& p : rings[r]) g.points.push_back({p[0].get<double>(), p[1].get<double>()});
    // Closes a ring left open: a, b, c becomes a, b, c, a. The empty test comes first because
    // front() and back() need an element.
    if (!g.points.empty() && !(g.points.front() == g.points.back())) g.points.push_back(g.points.front());
    out.push_back(g);
  }
}

void AddGeometry(const json& geometry, bool land, const std::string& feature,
                 std::vector<GeoRing>& out) {
  if (!geometry.is_object()) return;
  const std::string type = geometry.value("type", "");
  if (type == "Polygon") AddPolygon(geometry["coordinates"], land, feature + ", polygon 1", out);
  if (type == "MultiPolygon") {
    const json& polygons = geometry["coordinates"];
    for (std::size_t k = 0; k < polygons.size(); ++k)
      AddPolygon(polygons[k], land, feature + ", polygon " + std::to_string(k + 1), out);
  }
}

void AddFeature(const json& feature, long index, const import::ImportOptions& options,
                std::vector<GeoRing>& out) {
  bool land = !options.water;
  import::Feature named;
  named.index = index;
  const json* props = feature.contains("properties") ? &feature["properties"] : nullptr;
  if (props && props->is_object()) {
    // Keys come in sorted order, so of "NAME" and "name" the upper-case one wins unless its string
    // is empty.
    for (const auto& [key, value] : props->items()) {
      std::string lower = key;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (lower == "name" && value.is_string() && named.name.empty()) named.name = value.get<std::string>();
    }
    // The kind key must match exactly, unlike the name key. A value that says neither, such as
    // "forest", keeps the default from options.water.
    if (!options.kind_property.empty() && props->contains(options.kind_property) &&
        (*props)[options.kind_property].is_string())
      land = import::LandFromKindValue((*props)[options.kind_property].get<std::string>()).value_or(land);
  }
  AddGeometry(feature["geometry"], land, import::FeatureLabel(named), out);
}

}  // namespace

std::vector<GeoRing> GeoJsonRings(const std::string& geojson, const import::ImportOptions& options) {
  const json doc = json::parse(geojson);
  std::vector<GeoRing> rings;
  const std::string type = doc.value("type", "");
  if (type == "FeatureCollection") {
    long index = 0;
    for (const json& f : doc["features"]) AddFeature(f, ++index, options, rings);
  } else if (type == "Feature") {
    AddFeature(doc, 1, options, rings);
  } else {
    AddGeometry(doc, !options.water, "feature 1", rings);
  }
  return rings;
}

std::string KindLine(bool land) { return land ? "; poly land" : "; poly water"; }

GeoRoundTrip ConvertGeoJson(const std::string& geojson, const import::ImportOptions& options) {
  GeoRoundTrip t;
  std::istringstream in(geojson);
  std::ostringstream out;
  import::ImportGeoJson(in, "in.geojson", out, options,
                        [&t](const std::string& w) { t.warnings.push_back(w); });
  t.sca = out.str();
  t.rings = GeoJsonRings(geojson, options);
  t.tool = ConvertWithOutlines(t.sca);
  t.tool.join_ring_fills = true;
  t.converted = t.tool;
  // The rest of the conversion stays as in tool. Both lists are refilled together below, one kind
  // per outline.
  t.converted.outlines.clear();
  t.converted.kinds.clear();
  auto skipped = [&t](const GeoRing& r) {
    // The blank after the ring label keeps "hole 1" from matching a warning about "hole 10". A
    // hole also goes when the warning says the part's holes are skipped with it.
    for (const std::string& w : t.warnings)
      if (w.rfind(r.ring + " ", 0) == 0 || (r.hole && w.rfind(r.part + ": its", 0) == 0)) return true;
    return false;
  };
  for (const GeoRing& r : t.rings) {
    if (skipped(r)) continue;
    GPolygon p;
    for (const import::LonLat& q : r.points) p.push_back(GlobalFromDegrees(q.lon, q.lat));
    t.converted.outlines.push_back(p);
    t.converted.kinds.push_back(KindLine(r.land));
  }
  t.converted.join_ring_fills = true;
  return t;
}

}  // namespace kav::test
