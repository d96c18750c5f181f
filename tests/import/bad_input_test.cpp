// GeoJSON the import cannot take: each kind of fault gives an error that
// names the file, the byte offset or the feature, and the cause; and the
// command line leaves no output file behind.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "import/command_line.h"
#include "import/import_error.h"
#include "import/import_run.h"
#include "import/output_file.h"
#include "platform/utf8_path.h"
#include "test_support.h"

namespace kav::test {
namespace {

// Checks how the GeoJSON import refuses what it cannot take, on two levels. The table of bad cases
// goes straight into ImportGeoJson through string streams, and the parts of each error message are
// looked for in order. The command line tests run RunImport on files in a scratch folder and check
// the exit status, the messages and which files are left: 1 stands for a run that failed, 2 for
// arguments that cannot be used. The last test calls ParseCommandLine alone to see the options
// arrive.
struct BadCase {
  std::string name;
  std::string text;
  std::vector<std::string> message_parts;  // all in the error, in this order
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

// One closed ring of four positions, the last repeating the first, so the import reports it as 3
// vertices.
const char* const kSquare = "[[[8.5,47.5],[8.51,47.5],[8.51,47.51],[8.5,47.5]]]";

// Puts the geometry under test into the second feature, "Bad", behind a sound one, so a message
// has to say feature 2 and not just the first or only one. The text is pasted in as it is and must
// be a whole JSON value, unless the case wants broken JSON.
std::string Collection(const std::string& geometry) {
  return R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"Good"},)"
         R"("geometry":{"type":"Polygon","coordinates":)" +
         std::string(kSquare) + R"(}},{"type":"Feature","properties":{"name":"Bad"},"geometry":)" +
         geometry + "}]}";
}

// Bytes, features, rings and positions count from 1. In TrailingComma the comma is byte 35, and
// the brace that may not follow it is byte 36. A geometry or feature standing alone is feature 1.
// Rings are numbered through all polygons of a MultiPolygon: in LatitudeOutOfRange the first ring
// of the second polygon is ring 2.
std::vector<BadCase> BadCases() {
  // A part may be just the start of a number: in CoordinateNotANumber the string opens at byte
  // 280, and "byte 2" leaves the other digits open.
  return {
      {"Empty", "", {"in.geojson: byte 1: not JSON", "unexpected end of input"}},
      {"TrailingComma", R"({"type":"Polygon","coordinates":[],})", {"in.geojson: byte 36: not JSON"}},
      {"TextAfterTheValue", R"({"type":"Polygon","coordinates":[]} x)", {"in.geojson: byte 37: not JSON", "expected end of input"}},
      {"TopLevelArray", "[1,2]", {"in.geojson: byte 1: not GeoJSON", "a JSON array, not an object"}},
      {"NoType", R"({"coordinates":[]})", {"in.geojson: ", "not GeoJSON", "has no \"type\""}},
      {"UnknownType", R"({"type":"Polygonz","coordinates":[]})", {"not GeoJSON", "\"Polygonz\""}},
      {"FeaturesNotACollection", R"({"type":"Feature","features":[]})",
       {"not GeoJSON", "not \"FeatureCollection\""}},
      {"FeatureOfOtherType", R"({"type":"FeatureCollection","features":[{"type":"Thing"}]})",
       {"feature 1", "has type \"Thing\", not \"Feature\""}},
      {"LineString", Collection(R"({"type":"LineString","coordinates":[[8.5,47.5],[8.6,47.6]]})"),
       {"in.geojson: byte ", "feature 2 \"Bad\": geometry type LineString is not taken"}},
      {"GeometryCollection", R"({"type":"GeometryCollection","geometries":[]})",
       {"feature 1: geometry type GeometryCollection is not taken"}},
      {"LongitudeOutOfRange", Collection(R"({"type":"Polygon","coordinates":[[[8.5,47.5],[181,47.5],[8.5,47.6]]]})"),
       {"feature 2 \"Bad\": position 2 of ring 1 has longitude 181, outside -180 to 180"}},
      {"LatitudeOutOfRange",
       Collection(R"({"type":"MultiPolygon","coordinates":[[[[8.5,47.5],[8.6,47.5],[8.5,47.6]]],[[[8.5,-90.5],[8.6,47.5],[8.5,47.6]]]]})"),
       {"feature 2 \"Bad\": position 1 of ring 2 has latitude -90.5, outside -90 to 90"}},
      {"CoordinateNotANumber", Collection(R"({"type":"Polygon","coordinates":[[[8.5,"47.5"]]]})"),
       {"in.geojson: byte 2", "feature 2 \"Bad\": coordinates hold a string where a number"}},
      {"PositionOfOneNumber", Collection(R"({"type":"Polygon","coordinates":[[[8.5],[8.6,47.5],[8.5,47.6]]]})"),
       {"feature 2 \"Bad\": position 1 of ring 1 has fewer than two numbers"}},
      {"PolygonNestedAsMultiPolygon", Collection(R"({"type":"Polygon","coordinates":[[[[8.5,47.5]]]]})"),
       {"feature 2 \"Bad\": coordinates are not nested as a Polygon takes them"}},
      {"MultiPolygonNestedAsPolygon", Collection(R"({"type":"MultiPolygon","coordinates":[[[8.5,47.5]]]})"),
       {"coordinates are not nested as a MultiPolygon takes them"}},
      {"CoordinatesNotAnArray", R"({"type":"Polygon","coordinates":7})", {"feature 1: coordinates are a number"}},
      {"PolygonWithoutCoordinates", R"({"type":"Feature","geometry":{"type":"Polygon"}})",
       {"feature 1: not GeoJSON: a Polygon without coordinates"}},
  };
}

class ImportBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(ImportBadInput, ErrorNamesFilePlaceAndCause) {
  const BadCase& c = GetParam();
  std::istringstream in(c.text);
  std::ostringstream out;
  try {
    import::ImportGeoJson(in, "in.geojson", out, {}, [](const std::string&) {});
    // Reached only when the import returns without an error; FAIL then leaves the test.
    FAIL() << "no error for " << c.text;
  } catch (const import::ImportError& e) {
    const std::string m = e.what();
    std::size_t at = 0;
    for (const std::string& part : c.message_parts) {
      // Each search starts where the previous part ended, so parts in the wrong order or
      // overlapping are not found. The ASSERT keeps npos out of the sum that sets the next start.
      const std::size_t found = m.find(part, at);
      ASSERT_NE(found, std::string::npos) << "\"" << part << "\" not in order in: " << m;
      at = found + part.size();
    }
  }
}

// The case name becomes the end of the test name, so it must be unique and made of letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(, ImportBadInput, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return info.param.name; });

// --- The command line's files ------------------------------------------------

struct ImportRun {
  int status;
  std::string out, err;
};

// An argument that starts with "@" stands for a file in the scratch folder: "@bad.geojson" becomes
// the folder's path with bad.geojson behind it. Other arguments pass unchanged. The list is taken
// by value, so the caller's copy keeps its "@" names.
ImportRun RunImportIn(const ScratchDir& dir, std::vector<std::string> args) {
  for (std::string& a : args)
    if (a.rfind("@", 0) == 0) a = Utf8FromPath(dir.path() / PathFromUtf8(a.substr(1)));
  std::ostringstream out, err;
  const int status = import::RunImport(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(ImportCommandLine, BadInputLeavesNoOutputFile) {
  ScratchDir dir;
  dir.Write("bad.geojson", Collection(R"({"type":"Point","coordinates":[8.5,47.5]})"));
  const ImportRun r = RunImportIn(dir, {"@bad.geojson"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("kavelor-import: error: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bad.geojson: byte "), std::string::npos) << r.err;
  // With no -o given the output would be bad.sca beside the input. Neither that name nor its
  // partial name may remain.
  EXPECT_FALSE(dir.Exists("bad.sca"));
  EXPECT_FALSE(dir.Exists(import::PartialName("bad.sca")));
}

TEST(ImportCommandLine, BadInputKeepsAnOutputThatWasThere) {
  ScratchDir dir;
  dir.Write("bad.geojson", "{\"type\":");
  dir.Write("kept.sca", "old");
  // The old text has to survive a failed import even though -f is given.
  const ImportRun r = RunImportIn(dir, {"-f", "@bad.geojson", "-o", "@kept.sca"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dir.Read("kept.sca"), "old");
  EXPECT_FALSE(dir.Exists(import::PartialName("kept.sca")));
}

TEST(ImportCommandLine, ExistingOutputNeedsForce) {
  ScratchDir dir;
  dir.Write("lake.geojson", R"({"type":"Polygon","coordinates":)" + std::string(kSquare) + "}");
  dir.Write("lake.sca", "old");
  // Without --force an existing output is an error of the run, status 1, and the old file stays as
  // it was; the second run below replaces it.
  ImportRun r = RunImportIn(dir, {"@lake.geojson"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("exists; use --force"), std::string::npos) << r.err;
  EXPECT_EQ(dir.Read("lake.sca"), "old");
  r = RunImportIn(dir, {"--water", "--force", "@lake.geojson"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.Read("lake.sca").find("; poly water\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("1 feature, 1 ring of 3 vertices written to "), std::string::npos) << r.out;
}

TEST(ImportCommandLine, NonAsciiFileNamesWork) {
  ScratchDir dir;
  // The two escaped bytes are one letter in UTF-8, a with two dots. It has to come through in the
  // input name and in the output name made from it.
  dir.Write("l\xc3\xa4" "ke.geojson", R"({"type":"Polygon","coordinates":)" + std::string(kSquare) + "}");
  const ImportRun r = RunImportIn(dir, {"@l\xc3\xa4" "ke.geojson"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.Exists("l\xc3\xa4" "ke.sca"));
}

struct UsageCase {
  std::vector<std::string> args;
  std::string error;
};

TEST(ImportCommandLine, UnusableCommandLinesAreRefusedWithExitStatus2) {
  // The box cases have a number too few, west beyond east, and a north edge past 90 degrees. In
  // the --kind-property case the option takes a.geojson as its value, so no input file is left.
  // The files named here need not exist, since the arguments are refused first.
  const std::vector<UsageCase> cases{
      {{}, "no GeoJSON file named"},
      {{"a.geojson", "b.geojson"}, "too many files"},
      {{"--box", "8,47,9", "a.geojson"}, "--box wants W,S,E,N"},
      {{"--box", "9,47,8,48", "a.geojson"}, "--box wants W,S,E,N"},
      {{"--box", "8,47,9,91", "a.geojson"}, "--box wants W,S,E,N"},
      {{"--simplify", "-1", "a.geojson"}, "--simplify wants a number"},
      {{"--min-area=x", "a.geojson"}, "--min-area wants a number"},
      {{"--altitude", "1e8", "a.geojson"}, "--altitude wants metres"},
      {{"--kind-property", "a.geojson"}, "no GeoJSON file named"},
      {{"-o"}, "option -o needs a value"},
      {{"--frobnicate", "a.geojson"}, "unknown option --frobnicate"},
  };
  for (const UsageCase& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(import::RunImport(c.args, out, err), 2) << c.error;
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Try 'kavelor-import --help'"), std::string::npos);
  }
}

TEST(ImportCommandLine, OptionsReachTheImport) {
  // Mixes both ways to give a value, after "=" and as the next argument; the box begins with a
  // minus sign, which must not be taken for an option.
  const import::CommandLine c = import::ParseCommandLine(
      {"--water", "--kind-property=type", "--altitude", "12.5", "--box=-1.5,50,2,51.25",
       "--simplify", "3", "--min-area", "400", "in.json"});
  EXPECT_TRUE(c.import.water);
  EXPECT_EQ(c.import.kind_property, "type");
  EXPECT_EQ(c.import.altitude, "12.5");
  // ASSERT, since the next lines read through the optional.
  ASSERT_TRUE(c.import.box.has_value());
  EXPECT_EQ(c.import.box->west, -1.5);
  EXPECT_EQ(c.import.box->north, 51.25);
  EXPECT_EQ(c.import.simplify_m, 3);
  EXPECT_EQ(c.import.min_area_m2, 400);
  EXPECT_EQ(c.output, "in.sca");
  // A name without an extension gets .sca added, while in.json above has its extension replaced.
  // An input already called .sca gets a second one, so the default output never has the name of
  // the input.
  EXPECT_EQ(import::DefaultOutputName("dir/coast"), "dir/coast.sca");
  EXPECT_EQ(import::DefaultOutputName("coast.sca"), "coast.sca.sca");
}

}  // namespace
}  // namespace kav::test
