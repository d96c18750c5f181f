#include "import/import_coverage.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace kav::test {

namespace {

using nlohmann::json;

void AddPolygon(const json& rings, bool land, std::vector<GeoRing>& out) {
  for (std::size_t r = 0; r < rings.size(); ++r) {
    GeoRing g;
    g.hole = r > 0;
    g.land = g.hole ? !land : land;
    for (const json& p : rings[r]) g.points.push_back({p[0].get<double>(), p[1].get<double>()});
    if (!g.points.empty() && !(g.points.front() == g.points.back())) g.points.push_back(g.points.front());
    out.push_back(g);
  }
}

void AddGeometry(const json& geometry, bool land, std::vector<GeoRing>& out) {
  if (!geometry.is_object()) return;
  const std::string type = geometry.value("type", "");
  if (type == "Polygon") AddPolygon(geometry["coordinates"], land, out);
  if (type == "MultiPolygon")
    for (const json& polygon : geometry["coordinates"]) AddPolygon(polygon, land, out);
}

void AddFeature(const json& feature, const import::ImportOptions& options, std::vector<GeoRing>& out) {
  bool land = !options.water;
  const json* props = feature.contains("properties") ? &feature["properties"] : nullptr;
  if (props && props->is_object() && !options.kind_property.empty() &&
      props->contains(options.kind_property) && (*props)[options.kind_property].is_string())
    land = import::LandFromKindValue((*props)[options.kind_property].get<std::string>()).value_or(land);
  AddGeometry(feature["geometry"], land, out);
}

}  // namespace

std::vector<GeoRing> GeoJsonRings(const std::string& geojson, const import::ImportOptions& options) {
  const json doc = json::parse(geojson);
  std::vector<GeoRing> rings;
  const std::string type = doc.value("type", "");
  if (type == "FeatureCollection") {
    for (const json& f : doc["features"]) AddFeature(f, options, rings);
  } else if (type == "Feature") {
    AddFeature(doc, options, rings);
  } else {
    AddGeometry(doc, !options.water, rings);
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
  t.converted = ConvertWithOutlines(t.sca);
  t.tool_outlines = t.converted.outlines;
  t.converted.outlines.clear();
  t.converted.kinds.clear();
  for (const GeoRing& r : t.rings) {
    GPolygon p;
    for (const import::LonLat& q : r.points) p.push_back(GlobalFromDegrees(q.lon, q.lat));
    t.converted.outlines.push_back(p);
    t.converted.kinds.push_back(KindLine(r.land));
  }
  t.converted.join_ring_fills = true;
  return t;
}

}  // namespace kav::test
