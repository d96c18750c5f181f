/*
 * Checks the reader of generated output files by comparing what it returns with known values. Many
 * cases start from one fixture on disk, change its text with Edited where needed, and parse it
 * under an invented file name that must turn up in the messages. Polygons are checked both as raw
 * point numbers and as degrees on a world grid of 768 by 512 cells with 32 by 32 areas each. The
 * last test builds a large file in memory and times parsing and drawing together.
 */
#include "preview/output_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "preview/preview_error.h"
#include "preview/svg_picture.h"
#include "test_support.h"

namespace kav::preview {
namespace {

const std::string kFixture = std::string(KAVELOR_FIXTURES) + "/two_cells.ASM";

// Degrees of one area side and of one point unit.
constexpr double kAreaLon = 360.0 / 768 / 32;
constexpr double kAreaLat = 180.0 / 512 / 32;

std::string FixtureText() { return test::ReadFile(kFixture); }

// Replaces the first occurrence of from, which the fixture must contain.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  // A text that is not found fails the test, yet the input still comes back unchanged. If the
  // fixture drifts from the edits, the missing text is therefore named here.
  auto p = text.find(from);
  EXPECT_NE(p, std::string::npos) << from;
  if (p != std::string::npos) text.replace(p, from.size(), to);
  return text;
}

TEST(OutputFile, ReadsEveryRecordWithItsCellAreaAndLandFlag) {
  const LwmFile f = ReadOutputFile(kFixture);
  ASSERT_EQ(f.cells.size(), 3u);
  EXPECT_EQ(f.cells[0].col, 402);
  EXPECT_EQ(f.cells[0].row, 120);
  EXPECT_EQ(f.cells[1].col, 403);
  EXPECT_EQ(f.cells[2].row, 121);

  struct Expect {
    int cell_col, cell_row, area_col, area_row;
    bool land;
    std::size_t n;
    const char* kind;
  };
  // The rows follow the order of the records in the file. Area 31 of cell 402 and area 0 of cell
  // 403 touch at the cell border.
  const Expect want[] = {{402, 120, 30, 5, true, 3, "; poly grassland"},
                         {402, 120, 31, 5, false, 4, "; poly water"},
                         {403, 120, 0, 5, false, 4, "; poly water"},
                         {403, 120, 1, 5, false, 70, "; poly lake"}};
  ASSERT_EQ(f.polygons.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    const LwmPolygon& p = f.polygons[i];
    EXPECT_EQ(p.cell_col, want[i].cell_col);
    EXPECT_EQ(p.cell_row, want[i].cell_row);
    EXPECT_EQ(p.area_col, want[i].area_col);
    EXPECT_EQ(p.area_row, want[i].area_row);
    EXPECT_EQ(p.land, want[i].land);
    EXPECT_EQ(p.kind, want[i].kind);
    EXPECT_EQ(p.x.size(), want[i].n);
    EXPECT_EQ(p.vertices.size(), want[i].n);
  }
  // The record with 70 vertices uses the long polygon line form.
  EXPECT_EQ(f.polygons[3].x[0], 228);
  EXPECT_EQ(f.polygons[3].y[0], 128);
  EXPECT_EQ(f.polygons[0].line, 16);
}

TEST(OutputFile, VerticesComeBackInDegrees) {
  const LwmFile f = ReadOutputFile(kFixture);
  // Cell 402, 120 has its north-west corner at 8.4375 E, 47.8125 N; area
  // 30, 5 lies 30 areas east and 5 south of it.
  const double west = 8.4375 + 30 * kAreaLon, north = 47.8125 - 5 * kAreaLat;
  // A full area side is 255 units, so a point number of 200 moves the second corner 200/255 of a
  // side to the east. Point rows count southward, so the third corner's latitude goes down.
  const LwmPolygon& tri = f.polygons[0];
  EXPECT_NEAR(tri.vertices[0].lon, west, 1e-12);
  EXPECT_NEAR(tri.vertices[0].lat, north, 1e-12);
  EXPECT_NEAR(tri.vertices[1].lon, west + 200.0 / 255 * kAreaLon, 1e-12);
  EXPECT_NEAR(tri.vertices[1].lat, north, 1e-12);
  EXPECT_NEAR(tri.vertices[2].lon, west, 1e-12);
  EXPECT_NEAR(tri.vertices[2].lat, north - 200.0 / 255 * kAreaLat, 1e-12);

  // Point 255 of the last area of cell 402 and point 0 of the first area of
  // cell 403 are the same meridian, the cell border at 8.90625 E.
  const LwmPolygon& west_piece = f.polygons[1];
  const LwmPolygon& east_piece = f.polygons[2];
  // 403 * 360 / 768 - 180 gives 8.90625. Both pieces must meet there, or a shape cut at the cell
  // edge would show a gap.
  EXPECT_DOUBLE_EQ(west_piece.vertices[1].lon, 8.90625);
  EXPECT_DOUBLE_EQ(east_piece.vertices[0].lon, 8.90625);
  EXPECT_DOUBLE_EQ(west_piece.vertices[1].lat, east_piece.vertices[0].lat);
}

TEST(GridPosition, AKnownVertexLiesInsideItsPointUnit) {
  // 16 deg 44.38' N, 169 deg 2.11' W lies in cell 23, 208, area 12, 12, at
  // point 135, 81: the point's north-west corner is at most one point unit
  // west and north of it.
  const GeoPoint corner = VertexPosition(23, 208, 12, 12, 135, 81);
  const double lon = -169.0351667, lat = 16.7396667;
  // The corner works out to about -169.035214, and one unit of about 0.000057 degrees further east
  // is -169.035156, so the longitude falls between them. Latitude is tested the other way round
  // because it shrinks southward.
  EXPECT_LE(corner.lon, lon);
  EXPECT_GT(corner.lon + kAreaLon / 255, lon);
  EXPECT_GE(corner.lat, lat);
  EXPECT_LT(corner.lat - kAreaLat / 255, lat);

  const GeoPoint origin = VertexPosition(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(origin.lon, -180.0);
  EXPECT_EQ(origin.lat, 90.0);
  // Point 255 of the last area is the far edge itself: 767 cells and 32 full areas make 768 cells,
  // the whole 360 degrees.
  const GeoPoint far = VertexPosition(767, 511, 31, 31, 255, 255);
  EXPECT_DOUBLE_EQ(far.lon, 180.0);
  EXPECT_DOUBLE_EQ(far.lat, -90.0);
}

TEST(OutputFile, KindLinesAreTakenAsTheyStandEvenWhenTheyLookLikeMarkers) {
  // Kind lines are copied from the source and may hold anything, also the
  // words of other lines, or nothing.
  std::string text = Edited(FixtureText(), "; poly grassland", "; land LWMPoint 1, 2 datamark Cellv_1_1 EQU LWMCellID");
  text = Edited(text, "; poly lake", "");
  const LwmFile f = ParseOutputFile(text, "x.ASM");
  ASSERT_EQ(f.polygons.size(), 4u);
  EXPECT_EQ(f.polygons[0].x.size(), 3u);
  EXPECT_EQ(f.polygons[0].cell_col, 402);
  EXPECT_EQ(f.polygons[3].kind, "");
  EXPECT_EQ(f.polygons[3].x.size(), 70u);
  EXPECT_EQ(f.cells.size(), 3u);
}

TEST(OutputFile, AcceptsLineFeedLineEnds) {
  std::string text = FixtureText();
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  const LwmFile f = ParseOutputFile(lf, "lf.ASM");
  EXPECT_EQ(f.polygons.size(), 4u);
  EXPECT_EQ(f.polygons[1].kind, "; poly water");
}

TEST(OutputFile, RejectsWhatIsNotACompleteOutputFile) {
  const std::string fixture = FixtureText();
  const std::string scasm = test::ReadFile(std::string(KAVELOR_EXAMPLES) + "/lake.sca");
  // The blank lines and rule that follow the first mention of Cellv_402_121. The "no index" case
  // cuts here and puts back only the LWMEnd line.
  const std::size_t index = fixture.find("\r\n\r\n; ---", fixture.find("Cellv_402_121"));
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"empty file", "", "not an output file of kavelor: the file is empty"},
      {"SCASM source", scasm, "not an output file of kavelor"},
      {"cut before the trailer", fixture.substr(0, fixture.find("LWMEnd")), "before its LWMEnd"},
      {"cut inside the data", fixture.substr(0, fixture.find("datamark_v1")),
       ":16: the records from here on have no cell label"},
      {"cut inside a record", fixture.substr(0, fixture.find("LWMPoint  200")), "ends after 1 of 3"},
      {"missing vertex line", Edited(fixture, "      LWMPoint  200,  0\r\n", ""),
       ":24: expected vertex line 3 of 3 of the record at line 16"},
      {"land flag 2", Edited(fixture, "LWMPoly2  3, 0, 1,", "LWMPoly2  3, 0, 2,"), "land flag"},
      {"area 32", Edited(fixture, "1, 3, 1,  30,  5", "1, 3, 1,  32,  5"), "outside 0..31"},
      {"no polygon line", Edited(fixture, "         LWMPoly2  3, 0, 1, 420, 0\r\n", ""),
       "expected an LWMPoly2"},
      {"bad number", Edited(fixture, "LWMPoint  200,  0", "LWMPoint  2x0,  0"), "bad number \"2x0\""},
      {"three numbers in a vertex", Edited(fixture, "LWMPoint  200,  0", "LWMPoint  200,  0, 4"),
       "must have 2 numbers"},
      {"index too short", Edited(fixture, "LWMIndexHeader  3,", "LWMIndexHeader  2,"),
       "index names 2 cells"},
      {"no index", fixture.substr(0, index) + "\r\nLWMEnd      label   word\r\n", "no cell index"},
      {"vertex outside a record",
       Edited(fixture, "    datamark_v1", "      LWMPoint  1,  1\r\n    datamark_v1"),
       "outside a polygon record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseOutputFile(c.text, "f.ASM");
      ADD_FAILURE() << "accepted";
    } catch (const PreviewError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // rfind with position 0 looks only at the start, so the message has to begin with the file
      // name.
      EXPECT_EQ(std::string(e.what()).rfind("f.ASM", 0), 0u) << e.what();
    }
  }
}

TEST(OutputFile, WarnsOfVerticesOutsideTheirArea) {
  EXPECT_TRUE(OutsideVertexWarnings(ReadOutputFile(kFixture), "f.ASM", 5).empty());

  // Point numbers outside 0 to 255 only earn warnings, while area 32 in the test above is an
  // error. The edits put 256, -1 and -3 into three different records; 255 occurs in the fixture
  // and draws no warning.
  std::string text = Edited(FixtureText(), "LWMPoint  200,  0", "LWMPoint  256,  0");
  text = Edited(text, "LWMPoint  120,  200", "LWMPoint  120, -1");
  text = Edited(text, "LWMPoint  255,  50", "LWMPoint -3,  50");
  const LwmFile f = ParseOutputFile(text, "f.ASM");
  const auto all = OutsideVertexWarnings(f, "f.ASM", 5);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], "kavelor-preview: warning: f.ASM:16: the record of cell 402, 120, area 30, 5 "
                    "has vertex 2 at 256, 0, outside its area");
  EXPECT_NE(all[1].find("area 31, 5 has vertex 2 at -3, 50"), std::string::npos) << all[1];
  EXPECT_NE(all[2].find("cell 403, 120, area 0, 5 has vertex 3 at 120, -1"), std::string::npos)
      << all[2];
  // With a limit of 1 the first record is named and the other 3 - 1 = 2 are summed up in one
  // closing line.
  const auto capped = OutsideVertexWarnings(f, "f.ASM", 1);
  ASSERT_EQ(capped.size(), 2u);
  EXPECT_EQ(capped[1], "kavelor-preview: warning: f.ASM: 2 more records with vertices outside their area");
}

TEST(OutputFile, ReadsTheToolsOutputOfARunWithoutOutlines) {
  test::ScratchDir dir;
  const test::RunResult run = test::RunConversion(dir, "; nothing to convert\r\n");
  ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.diagnostics);
  const LwmFile f = ReadOutputFile(dir.path() / "OUTPUT.ASM");
  // Having no cells is valid as long as the file is otherwise complete, unlike an empty file,
  // which is rejected.
  EXPECT_TRUE(f.polygons.empty());
  EXPECT_TRUE(f.cells.empty());
}

TEST(OutputFile, MissingFileOrFolderIsReported) {
  EXPECT_THROW(ReadOutputFile("/nonexistent/OUTPUT.ASM"), PreviewError);
  EXPECT_THROW(ReadOutputFile(KAVELOR_FIXTURES), PreviewError);
}

// An output file of many cells, each with a few records, in the layout the
// tool writes.
std::string LargeOutput(int cells, int records_per_cell) {
  const std::string rule = "; " + std::string(105, '-');
  // The head ends with datamark_v0, so cell c has its records between marks c and c + 1. Its label
  // follows them, which means a reader learns the cell only after its records.
  std::string t = rule + "\r\ninclude TDFMacros.inc\r\ninclude TDFHeaders.inc\r\n" + rule +
                  "\r\n;  LWM Method1 LWM-Masks 1  1\r\n \r\nBGLHeader  1,  1,  1,  1, LWMHeader, "
                  "TerrainHeaderStart\r\n\r\nLWMHeader   label   word\r\n    LWMFileHeader 513, "
                  "LWMIndexStart, LWMStart, LWMEnd\r\n\r\nLWMStart        label   word\r\n" +
                  rule + "\r\n    datamark_v0 label   word\r\n\r\n";
  std::string index;
  for (int c = 0; c < cells; ++c) {
    // Cells fill the grid row by row, so cell 2999 gets column 695 and row 3. Records fill the
    // areas the same way, 32 to a row, which leaves room for 1024 per cell.
    const int col = c % 768, row = c / 768;
    for (int r = 0; r < records_per_cell; ++r) {
      t += "        LWMDataAreaDrawPolygons  1, 3, 1,  " + std::to_string(r % 32) + ",  " +
           std::to_string(r / 32) + "\r\n; poly water\r\n         LWMPoly2  12, 0, 0, -9999, 0\r\n\r\n";
      // x runs from 0 to 220 and y from 255 down to 35, inside the area. The 12 must match the
      // count in the LWMPoly2 line.
      for (int v = 0; v < 12; ++v)
        t += "      LWMPoint  " + std::to_string(v * 20) + ",  " + std::to_string(255 - v * 20) + "\r\n";
      t += "\r\n\r\n";
    }
    const std::string label = "Cellv_" + std::to_string(col) + "_" + std::to_string(row);
    t += "    datamark_v" + std::to_string(c + 1) + "  label word\r\n" + rule + "\r\n" + label +
         "    EQU  LWMCellID 0, 0, 3,  " + std::to_string(col) + ",  " + std::to_string(row) +
         "\r\n\r\n\r\n";
    index += "    LWMIndexEntry " + label + ", LWMStart, datamark_v" + std::to_string(c) +
             ", datamark_v" + std::to_string(c + 1) + "\r\n";
  }
  // The index comes after the data, so its entries were gathered during the loop. Its count must
  // agree with the number of cell labels, or the parser refuses the file.
  t += "\r\n" + rule + "\r\n    LWMIndexStart   label   word\r\n  LWMIndexHeader  " +
       std::to_string(cells) + ", LWMIndexData\r\n    LWMIndexData    label   word\r\n" + index +
       "\r\n" + rule + "\r\n\r\n\r\nLWMEnd      label   word\r\n" + rule + "\r\n\r\n";
  return t;
}

TEST(OutputFile, ReadsAndDrawsThousandsOfCellsQuickly) {
  const std::string text = LargeOutput(3000, 8);
  const double mb = text.size() / 1e6;
  ASSERT_GT(mb, 5);
  const auto start = std::chrono::steady_clock::now();
  const LwmFile f = ParseOutputFile(text, "large.ASM");
  PictureInput in;
  in.file = &f;
  const std::string svg = RenderSvg(in);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(f.cells.size(), 3000u);
  ASSERT_EQ(f.polygons.size(), 24000u);
  EXPECT_EQ(f.polygons.back().cell_col, 2999 % 768);
  EXPECT_EQ(f.polygons.back().cell_row, 3);
  EXPECT_EQ(f.polygons.back().area_col, 7);
  // Guards the timing: a picture that left out records would be quick to draw but shorter.
  EXPECT_GT(svg.size(), text.size() / 2);
  // Generous for the sanitizer build; an optimised build needs a fraction.
  EXPECT_LT(seconds / mb, 0.5) << seconds << " s for " << mb << " MB";
}

}  // namespace
}  // namespace kav::preview
