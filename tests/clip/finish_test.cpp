// The finisher of an outline, observed in TEMP.TMP: the outline's exact part
// in every area it reaches, area by area and cell by cell, and outlines
// that do not depend on the outlines before them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "clip/clip_support.h"
#include "clip/finish.h"
#include "test_support.h"

namespace kav::test {
namespace {

// A state with TEMP.TMP open and a block for cell (100, 200).
struct FinishFixture : StateFixture {
  FinishFixture() {
    s.out.InFileName = "in.sca";
    s.block.KindCur = "; cur water";
    s.block.KindPrev = "; prev water";
    PlaceRecordArea(s, 100, 200, 16, 16);
    OpenTemp(s);
  }
  TempContents Temp() { return CloseAndReadTemp(s, dir); }
};

// The ring as it would be written starting at its smallest point: records
// are compared whatever vertex they begin with.
Pts FromSmallest(Pts p) {
  auto lower = [](const Pt& a, const Pt& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
  std::rotate(p.begin(), std::min_element(p.begin(), p.end(), lower), p.end());
  return p;
}

std::vector<Record> Normalised(std::vector<Record> records) {
  for (Record& r : records) r.points = FromSmallest(r.points);
  return records;
}

// Twice the area of a record, signed by its sense.
double DoubleArea(const Pts& p) {
  double sum = 0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Pt& a = p[k];
    const Pt& b = p[(k + 1) % p.size()];
    sum += double(a.x) * b.y - double(b.x) * a.y;
  }
  return sum;
}

// The outline (200, 200), (300, 200), (300, 300), (200, 300), (200, 200)
// in the south-east corner area of a cell: four records, in the record area,
// east of it, south-east and south, each in its own cell block.
TEST(FinishOutline, SquareOverAreaCornerGivesFourRecordsInFourCells) {
  FinishFixture f;
  State& s = f.s;
  StartOutlineAt(s, 100, 200, 31, 31);
  Trace(s, {{200, 200}, {300, 200}, {300, 300}, {200, 300}, {200, 200}});
  FinishOutline(s, 0);
  EXPECT_EQ(s.record.iStu2, 0);
  EXPECT_TRUE(s.traced.TraceX.empty());
  EXPECT_EQ((Pt{s.io.book.XCelOld, s.io.book.YCelOld}), (Pt{100, 201}))
      << "the record cell moved with the area";

  const TempContents t = f.Temp();
  const std::vector<Record> want{
      {100, 200, 31, 31, "; cur water", {{200, 200}, {255, 200}, {255, 255}, {200, 255}}},
      {101, 200, 0, 31, "; cur water", {{0, 200}, {45, 200}, {45, 255}, {0, 255}}},
      {101, 201, 0, 0, "; cur water", {{0, 0}, {45, 0}, {45, 45}, {0, 45}}},
      {100, 201, 31, 0, "; cur water", {{200, 0}, {255, 0}, {255, 45}, {200, 45}}},
  };
  EXPECT_EQ(Normalised(t.records), want);
  EXPECT_EQ(t.blocks, (std::vector<Pt>{{100, 200}, {101, 200}, {101, 201}, {100, 201}}));
}

// kind_sel chooses the kind line of every record of the outline, also of
// those in other areas, and is 0 again afterwards.
TEST(FinishOutline, KindSelectionHoldsForEveryRecord) {
  FinishFixture f;
  State& s = f.s;
  Trace(s, {{200, 200}, {300, 200}, {300, 300}, {200, 300}, {200, 200}});
  FinishOutline(s, 1);
  EXPECT_EQ(s.block.KindSel, 0);
  const TempContents t = f.Temp();
  ASSERT_EQ(t.records.size(), 4u);
  for (const Record& r : t.records) EXPECT_EQ(r.kind, "; prev water") << r;
}

// Parts of more than 317 vertices are written as several records of at
// most 317 that together cover the part: a comb of 450 teeth in the record
// area and another in the area east of it.
TEST(FinishOutline, LongPartsAreSplitIntoRecordsThatCoverThem) {
  FinishFixture f;
  State& s = f.s;
  Pts outline;
  for (int k = 0; k < 450; ++k) outline.push_back({float(10 + 5 * (k % 2)), float(10 + k / 2)});
  outline.push_back({200, 240});
  for (int k = 0; k < 450; ++k) outline.push_back({float(300 + 5 * (k % 2)), float(240 - k / 2)});
  outline.insert(outline.end(), {{300, 10}, {200, 10}, {10, 10}});
  Trace(s, outline);
  FinishOutline(s, 0);

  // The outline's area in each of the two areas, from its own vertices
  // clamped to the border x = 255 between them.
  Pts own, east;
  for (const Pt& p : outline) {
    own.push_back({std::min(p.x, 255.f), p.y});
    east.push_back({std::max(p.x, 255.f) - 255, p.y});
  }
  const TempContents t = f.Temp();
  double area[2] = {0, 0};
  for (const Record& r : t.records) {
    EXPECT_LE(r.points.size(), 317u);
    ASSERT_TRUE(r.area_x == 16 || r.area_x == 17) << r;
    area[r.area_x == 17] += DoubleArea(r.points);
  }
  EXPECT_GE(t.records.size(), 4u);
  // Where a piece is halved, the points on the dividing line are rounded
  // to whole units: the pieces differ from the part by slivers along it.
  EXPECT_NEAR(area[0], DoubleArea(own), 0.005 * std::abs(DoubleArea(own)));
  EXPECT_NEAR(area[1], DoubleArea(east), 0.005 * std::abs(DoubleArea(east)));
}

// A strip reaching millions of point units east is converted whole, one
// record in every area it crosses, without a warning.
TEST(FinishOutline, VeryWideOutlineIsConvertedWhole) {
  FinishFixture f;
  State& s = f.s;
  s.clip.OutlineLine = 42;
  Trace(s, {{100, 100}, {2e6f, 100}, {2e6f, 120}, {100, 120}});
  FinishOutline(s, 1);
  EXPECT_EQ(s.record.iStu2, 0);
  EXPECT_EQ(s.block.KindSel, 0);
  EXPECT_TRUE(f.con.diagnostics.empty()) << ::testing::PrintToString(f.con.diagnostics);
  const TempContents t = f.Temp();
  const std::size_t areas = 2000000 / 255 + 1;
  ASSERT_EQ(t.records.size(), areas);
  EXPECT_EQ(FromSmallest(t.records[1].points), (Pts{{0, 100}, {255, 100}, {255, 120}, {0, 120}}));
}

// Outlines of no area (a line there and back, a path along area borders)
// give no record at all.
TEST(FinishOutline, OutlinesOfNoAreaGiveNoRecord) {
  for (const Pts& outline : {Pts{{100, 100}, {200, 100}, {300, 100}},
                             Pts{{255, 0}, {510, 0}, {510, 255}, {510, 0}},
                             Pts{{0, 255}, {255, 255}, {255, 510}, {255, 255}}}) {
    FinishFixture f;
    Trace(f.s, outline);
    FinishOutline(f.s, 0);
    EXPECT_TRUE(f.Temp().records.empty()) << ::testing::PrintToString(outline);
  }
}

// An outline whose first area holds only a sliver gets that sliver there
// and the rest in the area east of it.
TEST(FinishOutline, SliverInTheFirstAreaAndTheRestBeyond) {
  FinishFixture f;
  State& s = f.s;
  StartOutlineAt(s, 100, 200, 31, 16);
  Trace(s, {{250, 100}, {300, 100}, {300, 150}, {400, 150}});
  FinishOutline(s, 0);
  const TempContents t = f.Temp();
  ASSERT_EQ(t.records.size(), 2u);
  // The closing edge (400, 150) -> (250, 100) meets x = 255 at y = 101.67.
  EXPECT_EQ(Normalised(t.records)[0],
            (Record{100, 200, 31, 16, "; cur water", {{250, 100}, {255, 100}, {255, 102}}}));
  EXPECT_EQ(Normalised(t.records)[1],
            (Record{101, 200, 0, 16, "; cur water", {{0, 100}, {45, 100}, {45, 150}, {145, 150}, {0, 102}}}));
}

// An outline gives the records it gives as the only outline, whatever
// outline came before it.
TEST(FinishOutline, OutlinesDoNotDependOnTheOnesBefore) {
  const Pts square{{200, 200}, {300, 200}, {300, 300}, {200, 300}, {200, 200}};
  std::vector<Record> want;
  {
    FinishFixture alone;
    Trace(alone.s, square);
    FinishOutline(alone.s, 0);
    want = alone.Temp().records;
  }
  ASSERT_EQ(want.size(), 4u);
  for (const Pts& before : {Pts{{100, 100}, {200, 100}, {300, 100}},
                            Pts{{100, 100}, {510, 100}, {510, 400}},
                            Pts{{100, 100}, {-255, 100}, {-255, -200}}}) {
    FinishFixture f;
    State& s = f.s;
    Trace(s, before);
    FinishOutline(s, 0);
    StartOutlineAt(s, 100, 200, 16, 16);
    Trace(s, square);
    FinishOutline(s, 0);
    const std::vector<Record> all = f.Temp().records;
    ASSERT_GE(all.size(), want.size());
    EXPECT_EQ(std::vector<Record>(all.end() - want.size(), all.end()), want);
  }
}

}  // namespace
}  // namespace kav::test
