// Which lines of a temporary file count as markers, and the fields read
// from cell start and draw lines.
#include "lwm/markers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text.h"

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

TEST(Markers, TheSameAsAKeywordTestForEachWord) {
  // The reader looks at every eighth byte and searches only the runs of
  // letters it meets; it must find what a plain keyword test finds, with
  // words and near misses anywhere, in any case, run into other letters.
  const std::vector<std::string> parts = {"vtpstartcellid", "DataMark", "datamar", "LWMCellID",
                                          "lwmdataareadrawpolygons", "LWMPoint", "  ", ", 12",
                                          "x", "datamarkk", "vtpstartcelli", "-3.5", "\t", "é"};
  std::mt19937 rng(5);
  for (int round = 0; round < 50000; ++round) {
    std::string line;
    const int n = static_cast<int>(rng() % 6);
    for (int k = 0; k < n; ++k) {
      std::string p = parts[rng() % parts.size()];
      for (char& c : p)
        if (rng() % 5 == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      line += p;
    }
    MarkerReader r;
    const LineMarks m = r.Classify(line);
    EXPECT_EQ(m.cell_start, HasKeyword(line, "vtpstartcellid")) << line;
    EXPECT_EQ(m.datamark, HasKeyword(line, "datamark")) << line;
    EXPECT_EQ(m.draw, HasKeyword(line, "lwmdataareadrawpolygons")) << line;
    EXPECT_EQ(m.cell_id, HasKeyword(line, "lwmcellid")) << line;
  }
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
