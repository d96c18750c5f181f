// Whole conversions of outlines that cross area and cell borders.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "clip/clip_support.h"
#include "clip/finish.h"
#include "statements/input_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

// The reference point lies on the border of cells 402 and 403 (8.90625 E),
// which is also an area border; an area there is 1101.7 m wide.
const std::string kRefPoint = "RefPoint( rel :here 1.0 N47:30:00 E8:54:22.5 e= 400.5 )\n";

// A lake of some 3 by 3 km astride the cell border converts into records
// in both cells, one per area that its outline passes, whose pieces join
// at the area borders. The expected output file was checked by eye, drawn,
// and measured against the outline area by area (clip/coverage_test.cpp).
TEST(EndToEnd, LakeAcrossCellBorderGivesRecordsInBothCells) {
  ScratchDir dir;
  const RunResult r = RunConversion(dir, ReadFile(KAVELOR_FIXTURES "/cell_border_lake.sca"));
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.diagnostics.empty());
  const std::string out = dir.Read("OUTPUT.ASM");
  EXPECT_EQ(out, ReadFile(KAVELOR_FIXTURES "/cell_border_lake.asm"));

  const std::vector<Record> records = OutputRecords(out);
  std::set<std::pair<float, float>> cells;
  std::set<std::vector<float>> areas;
  for (const Record& rec : records) {
    cells.insert({rec.cell_x, rec.cell_y});
    areas.insert({rec.cell_x, rec.cell_y, rec.area_x, rec.area_y});
    for (const Pt& p : rec.points) {
      EXPECT_TRUE(p.x >= 0 && p.x <= 255 && p.y >= 0 && p.y <= 255) << rec;
    }
  }
  EXPECT_EQ(cells, (std::set<std::pair<float, float>>{{402, 120}, {403, 120}}));
  // The outline spans 4 x 3 areas and touches 10 of them, each of which
  // gets its part; the two areas it encloses without touching them, (31,
  // 28) of cell 402 and (0, 28) of cell 403, get a full square each.
  EXPECT_EQ(records.size(), 12u);
  EXPECT_EQ(areas.size(), 12u);
}

TEST(EndToEnd, BundledSampleConvertsWithoutWarning) {
  ScratchDir dir;
  const RunResult r = RunConversion(dir, ReadFile(KAVELOR_EXAMPLES "/lake.sca"));
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.diagnostics.empty());
  EXPECT_FALSE(OutputRecords(dir.Read("OUTPUT.ASM")).empty());
}

// An open line that starts 30 m west of an area border leaves its first
// area at once: only a sliver of it lies there. The outline start, the
// RefPoint and the end of input that finish it give the same records.
TEST(EndToEnd, EveryFinisherWritesTheSameRecords) {
  const std::string line = kRefPoint +
                           "RoadStart( 12 -30 0 0 )\n"
                           "RoadCont( 1500 0 100 )\n"
                           "RoadCont( 2600 0 -400 )\n";
  const std::vector<std::string> endings{
      "",
      "RoadStart( 12 -30 0 2000 )\n",  // an outline of one point, dropped
      kRefPoint,
  };
  std::vector<std::vector<Record>> got;
  for (const std::string& ending : endings) {
    ScratchDir dir;
    const RunResult r = RunConversion(dir, line + ending);
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.diagnostics.empty());
    got.push_back(ReadTemp(dir.Read("TEMP.TMP")).records);
  }
  ASSERT_GE(got[0].size(), 3u) << "the line reaches two more areas";
  EXPECT_EQ(got[0][0].area_x, 31) << "the sliver in the first area comes first";
  EXPECT_EQ(got[1], got[0]) << "finished by an outline start";
  EXPECT_EQ(got[2], got[0]) << "finished by a RefPoint";
}

// A line that ends 20 m beyond an area border: the outline after it gives
// the records it gives as the only outline of its file.
TEST(EndToEnd, OutlineDoesNotDependOnTheOneBefore) {
  const std::string line = "RoadStart( 12 -1000 0 0 )\nRoadCont( 20 0 0 )\n";
  {
    StateFixture f;
    OpenInput(f, kRefPoint + line);
    HandleAll(f);
    ASSERT_EQ(f.s.clip.TraceLeft, 1) << "the line must end beyond its first area for this test";
    FinishOutline(f.s, 0);
  }
  const std::string lake =
      "; poly water\n" + kRefPoint +
      "Points( 1\n  -500 0 -400\n  700 0 -300\n  600 0 500\n  -400 0 300\n)\n";
  ScratchDir alone_dir, after_dir;
  ASSERT_EQ(RunConversion(alone_dir, lake).status, 0);
  ASSERT_EQ(RunConversion(after_dir, kRefPoint + line + lake).status, 0);
  const std::vector<Record> alone = ReadTemp(alone_dir.Read("TEMP.TMP")).records;
  const std::vector<Record> after = ReadTemp(after_dir.Read("TEMP.TMP")).records;
  ASSERT_GE(alone.size(), 2u);
  ASSERT_GE(after.size(), alone.size());
  EXPECT_EQ(std::vector<Record>(after.end() - alone.size(), after.end()), alone);
}

}  // namespace
}  // namespace kav::test
