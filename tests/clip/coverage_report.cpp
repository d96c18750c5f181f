// coverage_report: converts each SCASM file named and prints how exactly its
// records cover its outlines, measured as the coverage tests measure them:
// a line of figures against the outline as given and one against the
// outline as the tool placed it on whole point units (recall, precision,
// missing plus extra share, the worst area, the wrong samples far from
// outline and border, and the counts of faulty records; see
// clip/coverage_support.h), then the verdict by the rule the coverage tests
// hold every file to. A GeoJSON file (.geojson or .json, where the import
// is built) is imported with the defaults and converted, and its records
// measured against the GeoJSON's own polygons. Exits with 1 when any file
// is rejected or fails.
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

bool IsGeoJson(const std::string& name) {
  for (const std::string e : {".geojson", ".json"})
    if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  return false;
}

// A GeoJSON file: the figures against its own polygons and on whole units;
// its verdict is that of the whole units, as the import's tests hold it.
bool ReportGeoJson(const std::string& name, int samples) {
#ifdef KAVELOR_REPORT_GEOJSON
  const kav::test::GeoRoundTrip t = kav::test::ConvertGeoJson(kav::test::ReadFile(name));
  for (const std::string& w : t.warnings) std::printf("%s: import: %s\n", name.c_str(), w.c_str());
  const int n = samples > 0 ? samples : 256;
  const kav::test::Exactness given = kav::test::MeasureExactness(t.converted, n);
  const kav::test::Exactness placed = kav::test::MeasureExactness(t.tool, n, true);
  std::printf("%s (against the GeoJSON): %s\n", name.c_str(), kav::test::ExactnessLine(given).c_str());
  std::printf("%s (on whole units): %s\n", name.c_str(), kav::test::ExactnessLine(placed).c_str());
  std::printf("%s: %s\n", name.c_str(), placed.Accepted() ? "ACCEPTED" : "REJECTED");
  return placed.Accepted();
#else
  static_cast<void>(name);
  static_cast<void>(samples);
  throw std::runtime_error("built without the import: GeoJSON is not read");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  int samples = 0;
  int status = 0;
  int files = 0;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--samples" && k + 1 < argc) {
      samples = std::atoi(argv[++k]);
      continue;
    }
    ++files;
    try {
      if (IsGeoJson(arg)) {
        if (!ReportGeoJson(arg, samples)) status = 1;
        continue;
      }
      const kav::test::Converted c = kav::test::ConvertWithOutlines(kav::test::ReadFile(arg));
      const kav::test::FileJudgement j = kav::test::JudgeFile(c, samples);
      std::printf("%s (as given): %s\n", arg.c_str(), kav::test::ExactnessLine(j.given).c_str());
      std::printf("%s (on whole units): %s\n", arg.c_str(), kav::test::ExactnessLine(j.placed).c_str());
      if (j.Accepted()) {
        std::printf("%s: ACCEPTED\n", arg.c_str());
      } else {
        std::printf("%s: REJECTED (%s)\n", arg.c_str(), j.WhyRejected().c_str());
        status = 1;
      }
    } catch (const std::exception& ex) {
      std::printf("%s: failed: %s\n", arg.c_str(), ex.what());
      status = 1;
    }
  }
  if (files == 0) {
    std::fprintf(stderr,
                 "usage: coverage_report [--samples N] FILE.sca|FILE.geojson...\n"
                 "  --samples N  samples per area side against the outline on whole units\n"
                 "               (default: 256, or 64 for more than 20 000 records)\n");
    return 2;
  }
  return status;
}
