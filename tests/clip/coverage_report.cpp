// Prints, for every SCASM file named on the command line, how exactly the
// records of its conversion cover its outlines where they cross areas:
// one line per file with recall, precision, missing plus extra share, the
// worst area, the wrong samples far from outline and border, and the counts
// of faulty records (see clip/coverage_support.h). A GeoJSON file (.geojson
// or .json, where the import is built) is imported with the defaults and
// converted, and its records measured against the GeoJSON's own polygons.
//
//   coverage_report [--samples N] FILE.sca|FILE.geojson...
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "clip/coverage_support.h"
#include "test_support.h"
#ifdef KAVELOR_REPORT_GEOJSON
#include "import/import_coverage.h"
#endif

namespace {

void PrintLine(const std::string& name, const char* against, const kav::test::Exactness& e) {
  std::printf("%s%s: %s %s\n", name.c_str(), against, e.Accepted() ? "ACCEPTED" : "REJECTED",
              kav::test::ExactnessLine(e).c_str());
}

bool IsGeoJson(const std::string& name) {
  for (const char* ext : {".geojson", ".json"}) {
    const std::string e = ext;
    if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int samples = 256;
  int status = 0;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--samples" && k + 1 < argc) {
      samples = std::atoi(argv[++k]);
      continue;
    }
    try {
      if (IsGeoJson(arg)) {
#ifdef KAVELOR_REPORT_GEOJSON
        const kav::test::GeoRoundTrip t = kav::test::ConvertGeoJson(kav::test::ReadFile(arg));
        for (const std::string& w : t.warnings) std::printf("%s: import: %s\n", arg.c_str(), w.c_str());
        PrintLine(arg, " (against the GeoJSON)", kav::test::MeasureExactness(t.converted, samples));
        PrintLine(arg, " (on whole units)", kav::test::MeasureExactness(t.tool, samples, true));
        continue;
#else
        throw std::runtime_error("built without the import: GeoJSON is not read");
#endif
      }
      const kav::test::Converted c = kav::test::ConvertWithOutlines(kav::test::ReadFile(arg));
      for (const bool placed : {false, true})
        PrintLine(arg, placed ? " (on whole units)" : "", kav::test::MeasureExactness(c, samples, placed));
    } catch (const std::exception& ex) {
      std::printf("%s: failed: %s\n", arg.c_str(), ex.what());
      status = 1;
    }
  }
  if (argc < 2) std::fprintf(stderr, "usage: coverage_report [--samples N] FILE.sca|FILE.geojson...\n");
  return argc < 2 ? 2 : status;
}
