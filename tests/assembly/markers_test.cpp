// Which lines of a temporary file count as markers, and the fields read
// from cell start and draw lines.
#include "assembly/markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kav {
namespace {

TEST(Markers, LineAfterADrawLineIsNeverAMarker) {
  MarkerReader r;
  const LineMarks draw = r.Classify("        LWMDataAreaDrawPolygons  1, 3, 1,  5,  7");
  EXPECT_TRUE(draw.draw);
  const LineMarks kind = r.Classify("; datamark LWMCellID vtpstartcellid LWMDataAreaDrawPolygons");
  EXPECT_FALSE(kind.draw || kind.datamark || kind.cell_id || kind.cell_start);
  // The kind line named a draw macro, but the line after it is no kind line.
  EXPECT_TRUE(r.Classify("    datamark_v1  label word").datamark);
  EXPECT_TRUE(r.Classify("Cellv_1_2    EQU  LWMCellID 0, 0, 3,  1,  2").cell_id);
  EXPECT_TRUE(r.Classify("vtpstartcellid").cell_start);
}

TEST(Markers, MarkerWordsAnywhereInAnyCase) {
  MarkerReader r;
  EXPECT_TRUE(r.Classify("x DataMark y").datamark);
  EXPECT_TRUE(r.Classify("VTPStartCellID 0, ").cell_start);
  EXPECT_FALSE(r.Classify("; water").datamark);
}

TEST(Markers, FieldsOfCellStartAndDrawLines) {
  EXPECT_EQ(CellStartColumn("VTPStartCellID 0,  23,  208"), 23);
  EXPECT_EQ(CellStartRow("VTPStartCellID 0,  23,  208"), 208);
  EXPECT_EQ(CellStartColumn("VTPStartCellID 0, -1, -1"), -1);
  EXPECT_EQ(CellStartColumn("VTPStartCellID 0, "), 0);
  EXPECT_EQ(DrawAreaColumn("        LWMDataAreaDrawPolygons  1, 3, 1,  31,  7"), 31);
  EXPECT_EQ(DrawAreaRow("        LWMDataAreaDrawPolygons  1, 3, 1,  31,  30"), 30);
  // Only the four characters after the fourth comma hold the area row.
  EXPECT_EQ(DrawAreaRow("LWMDataAreaDrawPolygons 1, 3, 1, 5,  12345"), 12);
  EXPECT_EQ(DrawAreaRow("LWMDataAreaDrawPolygons 1, 3"), 0);
}

TEST(Markers, KeysOnlyForWholeSixteenBitPairs) {
  EXPECT_TRUE(ReadPairKey(23, 208).has_value());
  EXPECT_EQ(*ReadPairKey(-1, -1), PairKey(-1, -1));
  EXPECT_NE(*ReadPairKey(1, 2), *ReadPairKey(2, 1));
  EXPECT_FALSE(ReadPairKey(5.5, 7).has_value());
  EXPECT_FALSE(ReadPairKey(5, 40000).has_value());
}

}  // namespace
}  // namespace kav
