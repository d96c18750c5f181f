// The whole import of one GeoJSON text into SCASM text: every feature as
// it is read, every ring of it cleaned, cut to the box, placed, thinned and
// written, with warnings for the rings that cannot be used.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "import/ring_shape.h"

namespace kav::import {

struct ImportOptions {
  bool water = false;          // the kind of exterior rings without a kind property
  std::string kind_property;   // property whose value says land or water; empty: none
  std::string altitude = "0";  // the text after "e= " in every RefPoint
  std::optional<Box> box;      // keep only what lies in it
  double simplify_m = 0;       // 0: no thinning
  double min_area_m2 = 0;      // rings of less area are dropped
  // Called after every feature with the bytes read so far; may be empty.
  std::function<void(std::uint64_t)> progress;
};

struct ImportCounts {
  long features = 0;
  long rings_written = 0;
  long rings_skipped = 0;      // with a warning: too few points, crossing itself
  long rings_outside_box = 0;  // nothing of them in the box
  long rings_thinned_away = 0; // fewer than three vertices or no area after placing or thinning
  long rings_too_small = 0;    // below --min-area
  long vertices_written = 0;
};

using WarningSink = std::function<void(const std::string&)>;

// Reads GeoJSON from in (name is used in messages) and writes SCASM to out.
// Throws ImportError for input it cannot take; what was written to out by
// then is incomplete.
ImportCounts ImportGeoJson(std::istream& in, const std::string& name, std::ostream& out,
                           const ImportOptions& options, const WarningSink& warn);

// Land or water from a kind property's value: "water", "lake", "sea",
// "ocean", "river" or "reservoir" in it (any case) is water, else "land"
// in it (island too) is land; nullopt for anything else.
std::optional<bool> LandFromKindValue(const std::string& value);

}  // namespace kav::import
