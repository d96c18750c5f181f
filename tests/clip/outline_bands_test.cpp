// An outline cut once for its bands: made on threads, the cut of a long
// outline is the one made in turn, and its bands cover its records in
// order.
#include "clip/outline_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "test_support.h"

namespace kav {
namespace {

// A wobbly ring some 60 areas across, of n points, traced from area (0, 0).
void TraceRing(int n, ClipWork& c, TracePoints& p) {
  c.TraceCol = c.TraceRow = 0;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    const double r = 7500 + 600 * std::sin(9 * a) + 300 * std::sin(31 * a + 2);
    p.TraceX.push_back(static_cast<std::int64_t>(std::floor(7700 + r * std::cos(a))));
    p.TraceY.push_back(static_cast<std::int64_t>(std::floor(7700 + r * std::sin(a))));
  }
  p.TraceLimited.assign(p.TraceX.size(), 0);
}

TEST(CutOutline, ALongOutlineCutOnThreadsIsTheOneCutInTurn) {
  ClipWork c;
  TracePoints p;
  // Enough points that the cut ring is made in ranges on the threads.
  TraceRing(40000, c, p);
  test::ScriptConsole con;
  ThreadStarts starts(con);
  BandWriters writers(starts, 3, 3);
  const OutlineCut in_turn = CutOutline(c, p);
  const OutlineCut beside = CutOutline(c, p, &writers);
  ASSERT_EQ(beside.parts.size(), in_turn.parts.size());
  EXPECT_GT(in_turn.parts.size(), 100u);
  for (std::size_t k = 0; k < in_turn.parts.size(); ++k) {
    EXPECT_EQ(beside.parts[k].col, in_turn.parts[k].col) << k;
    EXPECT_EQ(beside.parts[k].row, in_turn.parts[k].row) << k;
    EXPECT_EQ(beside.parts[k].points, in_turn.parts[k].points) << k;
  }
  EXPECT_GT(in_turn.filled_areas, 1000u);
  EXPECT_EQ(beside.filled_areas, in_turn.filled_areas);
  EXPECT_EQ(beside.run_starts, in_turn.run_starts);
  ASSERT_EQ(beside.filled.size(), in_turn.filled.size());
  for (std::size_t k = 0; k < in_turn.filled.size(); ++k) {
    EXPECT_EQ(beside.filled[k].row, in_turn.filled[k].row);
    EXPECT_EQ(beside.filled[k].col_begin, in_turn.filled[k].col_begin);
    EXPECT_EQ(beside.filled[k].col_end, in_turn.filled[k].col_end);
  }
  EXPECT_FALSE(beside.capped);
}

TEST(SplitIntoBands, BandsCoverEveryRecordInOrder) {
  ClipWork c;
  TracePoints p;
  TraceRing(3000, c, p);
  const OutlineCut cut = CutOutline(c, p);
  for (const std::size_t lines : {std::size_t{1}, std::size_t{100}, std::size_t{5000}, SIZE_MAX}) {
    const std::vector<RecordBand> bands = SplitIntoBands(cut, lines);
    ASSERT_FALSE(bands.empty());
    std::size_t parts = 0, fills = 0;
    for (const RecordBand& b : bands) {
      EXPECT_EQ(b.part_begin, parts);
      EXPECT_EQ(b.fill_begin, fills);
      EXPECT_TRUE(b.part_end > b.part_begin || b.fill_end > b.fill_begin) << "empty band";
      parts = b.part_end;
      fills = b.fill_end;
    }
    EXPECT_EQ(parts, cut.parts.size());
    EXPECT_EQ(fills, cut.filled_areas);
    // A band holds at least one record; one without a limit all of them.
    if (lines == 1) {
      EXPECT_EQ(bands.size(), cut.parts.size() + cut.filled_areas);
    } else if (lines == SIZE_MAX) {
      EXPECT_EQ(bands.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace kav
