// The file header with its comment and BGLHeader lines, and the LWM header
// block, from the cell bounds.
#include "lwm/templates.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assembly/sort.h"
#include "test_support.h"

namespace kav {
namespace {

using Lines = std::vector<std::string>;
// The separator line, a semicolon, a blank and 105 dashes, spelled out here so that a change to
// the written width fails the comparison.
const std::string R = "; " + std::string(105, '-');

struct HeaderCase {
  const char* name;
  std::vector<std::pair<int, int>> cells;
  const char* comment;
  const char* bgl;
};

// Runs the cells through sorting, bounds and writing, and returns the lines of the file. The
// caller owns the fixture, so it can also check the state left behind.
Lines Header(const std::vector<std::pair<int, int>>& cells, test::StateFixture& f) {
  f.files.Create(kOutputFile, "OUTPUT.ASM");
  for (auto [x, y] : cells) {
    // Raised before it is used as index, so the first cell lands in slot 1.
    ++f.s.io.book.CellCount;
    f.s.io.book.CellX[f.s.io.book.CellCount] = static_cast<std::int16_t>(x);
    f.s.io.book.CellY[f.s.io.book.CellCount] = static_cast<std::int16_t>(y);
  }
  // Has to come before SetHeaderValues, which gets only the header and so no cells to take bounds
  // from.
  SortCells(f.s.io.book, f.s.assembly);
  SetHeaderValues(f.s.assembly.header);
  WriteFileHeader(f.s.io.files, f.s.io.tpl, f.s.assembly.header);
  f.files.Close(kOutputFile);
  return test::CrLfLines(f.dir.Read("OUTPUT.ASM"));
}

TEST(FileHeader, CommentAndBoundsFromTheCells) {
  std::vector<std::pair<int, int>> column23;
  for (int y = 200; y <= 230; ++y) column23.emplace_back(23, y);
  // A row is 180/512 degrees and a column 360/768, so row 208 gives 90 - 73.125 = 16.875 and
  // column 23 gives -169.21875. The comment line shows the lowest latitude and the easternmost
  // longitude. The BGLHeader bounds lie further out in whole degrees: 19.6875 becomes 21 and
  // 9.140625 becomes 8. Without cells the bounds stay inverted, north below south.
  const HeaderCase cases[] = {
      {"one cell", {{23, 208}}, ";  LWM Method1 LWM-Masks 16.875  -169.2188",
       "BGLHeader  18,  15, -168, -171, LWMHeader, TerrainHeaderStart"},
      {"rows 200 to 230", column23, ";  LWM Method1 LWM-Masks 9.140625  -169.2188",
       "BGLHeader  21,  8, -168, -171, LWMHeader, TerrainHeaderStart"},
      {"no cell", {}, ";  LWM Method1 LWM-Masks 90  -180",
       "BGLHeader -92,  89, -179,  194, LWMHeader, TerrainHeaderStart"},
      // The corners of the grid: columns 0 and 767, rows 0 and 511. A
      // negative latitude takes the blank's place after the fixed text;
      // 179.53125 is an exact half beyond the seventh digit and rounds up.
      {"whole globe", {{767, 511}, {0, 0}}, ";  LWM Method1 LWM-Masks-89.64844   179.5313",
       "BGLHeader  91, -91,  181, -181, LWMHeader, TerrainHeaderStart"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, since Header adds to the cell count.
    test::StateFixture f;
    const Lines got = Header(c.cells, f);
    EXPECT_EQ(got, (Lines{R, "include TDFMacros.inc", "include TDFHeaders.inc", R, c.comment, " ",
                          c.bgl, ""}));
  }
}

TEST(FileHeader, HeaderValuesOfRows200To230) {
  test::StateFixture f;
  std::vector<std::pair<int, int>> cells;
  // Added from south to north, against the row order, so the bounds can't rest on the order of
  // input.
  for (int y = 230; y >= 200; --y) cells.emplace_back(23, y);
  Header(cells, f);
  // Exact comparison holds because 180/512 is a binary fraction: 90 - 200 x 0.3515625 = 19.6875.
  EXPECT_EQ(f.s.assembly.header.LatTop, 19.6875f);
  EXPECT_EQ(f.s.assembly.header.LatLow, 9.140625f);
  EXPECT_EQ(f.s.assembly.header.LonEast, -169.21875f);
  EXPECT_EQ(f.s.assembly.header.LonWest, -169.21875f);
}

TEST(FileHeader, CommentKeepsOnlyTheFixedStartOfItsTemplate) {
  test::StateFixture f;
  f.s.io.tpl.TplComment = ";  LWM Method1 LWM-Masks and anything after it";
  const Lines got = Header({{23, 208}}, f);
  EXPECT_EQ(got[4], ";  LWM Method1 LWM-Masks 16.875  -169.2188");
  // Writing also leaves the finished lines in the template fields.
  EXPECT_EQ(f.s.io.tpl.TplComment, got[4]);
  EXPECT_EQ(f.s.io.tpl.TplBGLHeader, got[6]);
}

TEST(LwmHeader, SevenLinesEndingWithTheFirstDatamark) {
  test::StateFixture f;
  f.files.Create(kOutputFile, "OUTPUT.ASM");
  WriteLWMHeader(f.s.io.files, f.s.io.tpl);
  f.files.Close(kOutputFile);
  // Compared as raw text, so the CR LF ends and the empty lines count too.
  EXPECT_EQ(f.dir.Read("OUTPUT.ASM"),
            "LWMHeader   label   word\r\n"
            "    LWMFileHeader 513, LWMIndexStart, LWMStart, LWMEnd\r\n"
            "\r\n"
            "LWMStart        label   word\r\n" +
                R +
                "\r\n"
                "    datamark_v0 label   word\r\n"
                "\r\n");
}

}  // namespace
}  // namespace kav
