/*
 * Feeds nlohmann's SAX events through a stack of frames, so that a value is interpreted by the
 * innermost open container and the member key last seen there. Scalars and opening brackets go
 * through Value and Member, closing brackets through End, which pops frames and finishes a
 * feature. Members gather in a pending feature; its coordinates are interpreted at its end, after
 * which the callback receives it. A handler that returns false has set the error text and stops
 * the parse, and ReadGeoJson turns that into an ImportError.
 */
#include "import/geojson_reader.h"

#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <utility>

#include "import/coordinate_text.h"
#include "import/import_error.h"

namespace kav::import {

namespace {

// ---------------------------------------------------------------------------
// What the next value belongs to.

enum class Frame { Root, FeatureList, Feature, Geometry, Properties, Coordinates, Skip };

// A feature while its members are read; they come in any order, so the
// geometry is interpreted only when the feature ends.
struct PendingFeature {
  Feature feature;
  std::string type;           // the feature's own "type"
  bool geometry_member = false;
  std::string geometry_type;
  bool has_coordinates = false;
  CoordinateText coordinates;

  // One pending feature is reused for member after member of the list, so a field left out here
  // would leak from one feature into the next.
  void Reset(long index) {
    feature.index = index;
    feature.name.clear();
    feature.has_kind = false;
    feature.kind.clear();
    feature.polygons.clear();
    feature.null_geometry = false;
    type.clear();
    geometry_member = false;
    geometry_type.clear();
    has_coordinates = false;
    coordinates.Clear();
  }
};

struct FrameState {
  Frame frame;
  PendingFeature* owner = nullptr;  // the feature the frame's values go to
  std::string key;                  // the member whose value comes next
  // A frame of these two kinds covers its whole nest and is popped when the count returns to 0:
  // for a skipped [1,[2]] it runs 1, 2, 1, 0.
  long depth = 0;                   // open arrays (coordinates) or containers (skipped)
};

enum class Kind { Null, Boolean, Number, String, Object, Array };

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "boolean";
    case Kind::Number: return "number";
    case Kind::String: return "string";
    case Kind::Object: return "object";
    case Kind::Array: return "array";
  }
  return "value";
}

// Folds only ASCII letters, and only in a; b must be lower case already. "NAME" equals "name",
// while "names" fails the final length test.
bool SameIgnoringCase(const std::string& a, const char* b) {
  std::size_t k = 0;
  for (; k < a.size() && b[k] != '\0'; ++k) {
    const char x = (a[k] >= 'A' && a[k] <= 'Z') ? static_cast<char>(a[k] - 'A' + 'a') : a[k];
    if (x != b[k]) return false;
  }
  return k == a.size() && b[k] == '\0';
}

bool IsGeometryType(const std::string& t) {
  for (const char* g : {"Point", "MultiPoint", "LineString", "MultiLineString", "Polygon",
                        "MultiPolygon", "GeometryCollection"})
    if (t == g) return true;
  return false;
}

// nlohmann's messages start with an identifier in brackets that says
// nothing to a user.
std::string WithoutExceptionId(const std::string& what) {
  const std::size_t close = what.find("] ");
  // "[json.exception.parse_error.101] parse error" becomes "parse error"; a text without that
  // prefix is returned unchanged.
  return what.rfind("[json.exception", 0) == 0 && close != std::string::npos ? what.substr(close + 2)
                                                                           : what;
}

// ---------------------------------------------------------------------------
// The JSON events of one file.

class GeoJsonEvents {
 public:
  using number_integer_t = nlohmann::json::number_integer_t;
  using number_unsigned_t = nlohmann::json::number_unsigned_t;
  using number_float_t = nlohmann::json::number_float_t;
  using string_t = nlohmann::json::string_t;
  using binary_t = nlohmann::json::binary_t;

  GeoJsonEvents(std::istream& in, const std::string& name, const ReaderOptions& options,
                const std::function<void(Feature&)>& on_feature)
      : in_(in), name_(name), options_(options), on_feature_(on_feature) {}

  const std::string& Error() const { return error_; }

  bool null() { return Value(Kind::Null); }
  bool boolean(bool) { return Value(Kind::Boolean); }
  bool number_integer(number_integer_t v) { return Value(Kind::Number, nullptr, static_cast<double>(v)); }
  bool number_unsigned(number_unsigned_t v) { return Value(Kind::Number, nullptr, static_cast<double>(v)); }
  bool number_float(number_float_t v, const string_t&) { return Value(Kind::Number, nullptr, v); }
  bool string(string_t& v) { return Value(Kind::String, &v); }
  // JSON text has no binary values; the SAX interface requires the handler all the same.
  bool binary(binary_t&) { return Value(Kind::Null); }
  bool start_object(std::size_t) { return Value(Kind::Object); }
  bool start_array(std::size_t) { return Value(Kind::Array); }
  bool key(string_t& k) {
    // Nothing in a skipped container is looked up by key, so its keys are not stored.
    if (stack_.back().frame != Frame::Skip) stack_.back().key = k;
    return true;
  }
  bool end_object() { return End(); }
  bool end_array() { return End(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) {
    error_ = name_ + ": byte " + std::to_string(position) + ": not JSON: " + WithoutExceptionId(ex.what());
    return false;
  }

 private:
  // Asks the stream buffer how far reading has got. A stream that cannot tell its position answers
  // -1, and the message then goes without the byte.
  std::string ByteText() {
    const auto at = in_.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    return at < 0 ? std::string() : "byte " + std::to_string(static_cast<long long>(at)) + ": ";
  }
  bool Fail(const std::string& why) {
    error_ = name_ + ": " + ByteText() + why;
    return false;
  }
  bool FailFeature(const PendingFeature& p, const std::string& why) {
    return Fail(FeatureLabel(p.feature) + ": " + why);
  }

  // Growing stack_ may move its elements, so a reference to the top frame or its key is dead
  // afterwards; callers return right after pushing. The owner is root_ or item_, which stay put,
  // or null.
  void Push(Frame f, PendingFeature* owner, long depth = 0) { stack_.push_back({f, owner, {}, depth}); }

  bool Value(Kind k, const std::string* text = nullptr, double number = 0) {
    if (stack_.empty()) {
      if (k != Kind::Object)
        return Fail(std::string("not GeoJSON: the file holds a JSON ") + KindName(k) +
                    ", not an object");
      // The root object gets a pending feature of its own, since it may turn out to be a bare
      // Feature or a bare geometry.
      root_.Reset(1);
      Push(Frame::Root, &root_);
      return true;
    }
    FrameState& top = stack_.back();
    switch (top.frame) {
      case Frame::Skip:
        if (k == Kind::Object || k == Kind::Array) ++top.depth;
        return true;
      case Frame::Coordinates:
        if (k == Kind::Number) {
          top.owner->coordinates.Number(number);
          return true;
        }
        if (k == Kind::Array) {
          top.owner->coordinates.Open();
          ++top.depth;
          return true;
        }
        return FailFeature(*top.owner, std::string("coordinates hold a ") + KindName(k) +
                                           " where a number or an array is expected");
      case Frame::FeatureList:
        if (k != Kind::Object)
          return Fail(std::string("not GeoJSON: a member of \"features\" is a ") + KindName(k) +
                      ", not a Feature object");
        item_.Reset(++features_);
        Push(Frame::Feature, &item_);
        return true;
      default:
        return Member(top, k, text);
    }
  }

  // A value of a member of a root, feature, geometry or properties object.
  bool Member(FrameState& top, Kind k, const std::string* text) {
    PendingFeature& p = *top.owner;
    const std::string& key = top.key;
    // The root accepts the members of a collection, a feature and a geometry alike, because its
    // type may not have been read yet.
    const bool root = top.frame == Frame::Root;
    const bool feature_like = root || top.frame == Frame::Feature;
    const bool geometry_like = root || top.frame == Frame::Geometry;
    if (top.frame == Frame::Properties) {
      // The first non-empty name wins, so with "name" and "NAME" the earlier one is kept.
      if (k == Kind::String && SameIgnoringCase(key, "name") && p.feature.name.empty())
        p.feature.name = *text;
      // Not an else branch: the same property may serve as both name and kind.
      if (k == Kind::String && !options_.kind_property.empty() && key == options_.kind_property) {
        p.feature.has_kind = true;
        p.feature.kind = *text;
      }
      return SkipContainer(k);
    }
    if (key == "type" && k == Kind::String) {
      if (root) root_type_ = *text;
      if (top.frame == Frame::Feature) p.type = *text;
      if (geometry_like) p.geometry_type = *text;
      return true;
    }
    if (root && key == "features") {
      if (k != Kind::Array) return Fail("not GeoJSON: \"features\" is not an array");
      has_features_ = true;
      Push(Frame::FeatureList, nullptr);
      return true;
    }
    if (feature_like && key == "geometry") {
      // A null geometry leaves geometry_member false, just as a missing one does, and
      // FinishFeature treats both as a feature without geometry.
      if (k == Kind::Null) return true;
      p.geometry_member = true;
      if (k != Kind::Object)
        return FailFeature(p, std::string("not GeoJSON: \"geometry\" is a ") + KindName(k));
      Push(Frame::Geometry, &p);
      return true;
    }
    if (feature_like && key == "properties" && k == Kind::Object) {
      Push(Frame::Properties, &p);
      return true;
    }
    if (geometry_like && key == "coordinates") {
      if (k != Kind::Array)
        return FailFeature(p, std::string("coordinates are a ") + KindName(k) + ", not an array");
      p.has_coordinates = true;
      p.coordinates.Open();
      // The outer bracket is recorded here and counted as depth 1, because the new frame sees only
      // the events after it.
      Push(Frame::Coordinates, &p, 1);
      return true;
    }
    return SkipContainer(k);
  }

  bool SkipContainer(Kind k) {
    if (k == Kind::Object || k == Kind::Array) Push(Frame::Skip, nullptr, 1);
    return true;
  }

  bool End() {
    FrameState& top = stack_.back();
    switch (top.frame) {
      case Frame::Skip:
        if (--top.depth == 0) stack_.pop_back();
        return true;
      case Frame::Coordinates:
        top.owner->coordinates.Close();
        if (--top.depth == 0) stack_.pop_back();
        return true;
      case Frame::Feature: {
        stack_.pop_back();
        // Checked at the end because "type" may come after the other members.
        if (item_.type != "Feature")
          return FailFeature(item_, "not GeoJSON: a member of \"features\" has type \"" + item_.type +
                                        "\", not \"Feature\"");
        return FinishFeature(item_);
      }
      case Frame::Root:
        stack_.pop_back();
        return FinishRoot();
      default:
        stack_.pop_back();
        return true;
    }
  }

  // For a collection the features have already gone to the callback when a wrong or missing type
  // is found here, so a failure can follow output.
  bool FinishRoot() {
    if (has_features_) {
      if (root_type_ != "FeatureCollection")
        return Fail("not GeoJSON: an object with \"features\" whose type is \"" + root_type_ +
                    "\", not \"FeatureCollection\"");
      return true;
    }
    // Also the case of a "type" that is not a string, since Member stores only strings.
    if (root_type_.empty()) return Fail("not GeoJSON: the top-level object has no \"type\"");
    if (root_type_ == "Feature") {
      features_ = 1;
      return FinishFeature(root_);
    }
    // Points and lines pass this test too, so that FinishFeature can refuse them as a type that is
    // not taken rather than as something other than GeoJSON.
    if (IsGeometryType(root_type_)) {
      features_ = 1;
      // A bare geometry has no "geometry" member to set this, and without it FinishFeature would
      // report a feature without geometry.
      root_.geometry_member = true;
      return FinishFeature(root_);
    }
    return Fail("not GeoJSON: type \"" + root_type_ + "\" is not a GeoJSON type");
  }

  bool FinishFeature(PendingFeature& p) {
    Feature& f = p.feature;
    if (!p.geometry_member) {
      f.null_geometry = true;
    } else if (p.geometry_type != "Polygon" && p.geometry_type != "MultiPolygon") {
      if (p.geometry_type.empty()) return FailFeature(p, "not GeoJSON: a geometry without \"type\"");
      return FailFeature(p, "geometry type " + p.geometry_type +
                                " is not taken (only Polygon and MultiPolygon)");
    } else if (!p.has_coordinates) {
      return FailFeature(p, "not GeoJSON: a " + p.geometry_type + " without coordinates");
    } else {
      std::string why;
      if (!p.coordinates.ReadPolygons(p.geometry_type == "MultiPolygon", f.polygons, why))
        return FailFeature(p, why);
    }
    // The callback gets a reference to the reused feature, so it must copy what it wants to keep
    // beyond the call.
    on_feature_(f);
    if (options_.progress) {
      const auto at = in_.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
      if (at >= 0) options_.progress(static_cast<std::uint64_t>(at));
    }
    return true;
  }

  std::istream& in_;
  const std::string& name_;
  const ReaderOptions& options_;
  const std::function<void(Feature&)>& on_feature_;
  // Empty before the root object opens and again after it closes.
  std::vector<FrameState> stack_;
  PendingFeature root_, item_;
  std::string root_type_;
  bool has_features_ = false;
  long features_ = 0;
  std::string error_;
};

}  // namespace

std::string FeatureLabel(const Feature& f) {
  std::string label = "feature " + std::to_string(f.index);
  if (f.name.empty()) return label;
  std::string name;
  // The unsigned cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 letters,
  // would be negative there and turn into spaces. Replacing control characters keeps the label on
  // one line.
  for (char c : f.name) name += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
  return label + " \"" + name + "\"";
}

void ReadGeoJson(std::istream& in, const std::string& name, const ReaderOptions& options,
                 const std::function<void(Feature&)>& on_feature) {
  GeoJsonEvents events(in, name, options, on_feature);
  bool done = false;
  try {
    done = nlohmann::json::sax_parse(in, &events);
  } catch (const nlohmann::json::exception& e) {
    throw ImportError(name + ": not JSON: " + WithoutExceptionId(e.what()));
  }
  if (!done) throw ImportError(events.Error().empty() ? name + ": not JSON" : events.Error());
}

}  // namespace kav::import
