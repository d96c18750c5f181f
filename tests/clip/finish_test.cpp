// The finisher of an outline, observed in TEMP.TMP: the records of the
// polygon list and of the remainder completed area by area and cell by cell,
// the remainder loop with its guard, and outlines that do not depend on the
// outlines before them.
#include <gtest/gtest.h>

#include "clip/clip.h"
#include "clip/clip_support.h"
#include "clip/finish.h"
#include "clip/remainder_guard.h"
#include "test_support.h"

namespace kav::test {
namespace {

// A state with TEMP.TMP open and a block for cell (100, 200).
struct FinishFixture : StateFixture {
  FinishFixture() {
    s.InFileName = "in.sca";
    s.KindCur = "; cur water";
    s.KindPrev = "; prev water";
    PlaceRecordArea(s, 100, 200, 16, 16);
    OpenTemp(s);
  }
  TempContents Temp() { return CloseAndReadTemp(s, dir); }
};

Pts WithoutRepeats(const Pts& p) {
  Pts out;
  for (const Pt& q : p)
    if (out.empty() || !(out.back() == q)) out.push_back(q);
  return out;
}

// The records of one area joined again: each record after the first
// starts with the last vertex of the one before.
Pts Joined(const std::vector<Record>& records, float ax, float ay) {
  Pts out;
  for (const Record& r : records) {
    if (r.area_x != ax || r.area_y != ay) continue;
    if (!out.empty()) {
      EXPECT_EQ(r.points.front(), out.back()) << "a continued record repeats the last vertex";
      out.pop_back();
    }
    out.insert(out.end(), r.points.begin(), r.points.end());
  }
  return out;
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
  EXPECT_EQ(s.iStu2, 0);
  EXPECT_EQ(s.iStu3, 0);
  EXPECT_EQ((Pt{s.XCelOld, s.YCelOld}), (Pt{100, 201})) << "the record cell moved with the area";

  const TempContents t = f.Temp();
  const std::vector<Record> want{
      {100, 200, 31, 31, "; cur water", {{200, 200}, {255, 200}, {255, 255}, {200, 255}}},
      {101, 200, 0, 31, "; cur water", {{0, 200}, {45, 200}, {45, 255}, {0, 255}}},
      {101, 201, 0, 0, "; cur water", {{45, 0}, {45, 45}, {0, 45}, {0, 0}}},
      {100, 201, 31, 0, "; cur water", {{255, 45}, {200, 45}, {200, 0}, {255, 0}}},
  };
  EXPECT_EQ(t.records, want);
  EXPECT_EQ(t.blocks, (std::vector<Pt>{{100, 200}, {101, 200}, {101, 201}, {100, 201}}));
}

// kind_sel chooses the kind line of every record of the outline, also of
// those completed in other areas, and is 0 again afterwards.
TEST(FinishOutline, KindSelectionHoldsForEveryRecord) {
  FinishFixture f;
  State& s = f.s;
  Trace(s, {{200, 200}, {300, 200}, {300, 300}, {200, 300}, {200, 200}});
  FinishOutline(s, 1);
  EXPECT_EQ(s.KindSel, 0);
  const TempContents t = f.Temp();
  ASSERT_EQ(t.records.size(), 4u);
  for (const Record& r : t.records) EXPECT_EQ(r.kind, "; prev water") << r;
}

// Pieces of more than 317 vertices are written as several records, both
// the outline's own and one completed in the next area; no vertex is lost.
TEST(FinishOutline, LongPiecesReachTheRecordsWhole) {
  FinishFixture f;
  State& s = f.s;
  Pts outline;
  for (int k = 0; k < 450; ++k) outline.push_back({float(10 + 5 * (k % 2)), float(10 + k / 2)});
  outline.push_back({200, 240});
  Pts east;
  for (int k = 0; k < 450; ++k) east.push_back({float(300 + 5 * (k % 2)), float(240 - k / 2)});
  outline.insert(outline.end(), east.begin(), east.end());
  outline.insert(outline.end(), {{300, 10}, {200, 10}, {10, 10}});
  Trace(s, outline);
  const Pts own = WithoutRepeats(PolygonList(s));
  ASSERT_GT(own.size(), 400u);
  FinishOutline(s, 0);

  Pts east_piece{{0, 240}};
  for (const Pt& q : east) east_piece.push_back({q.x - 255, q.y});
  east_piece.insert(east_piece.end(), {{45, 10}, {0, 10}});

  const TempContents t = f.Temp();
  ASSERT_EQ(t.records.size(), 4u);
  EXPECT_EQ(t.records[0].points.size(), 317u);
  EXPECT_EQ(Joined(t.records, 16, 16), own);
  EXPECT_EQ(Joined(t.records, 17, 16), east_piece);
}

// A remainder reaching millions of point units east would take tens of
// thousands of passes; the loop gives it up with a warning naming the
// outline, empties both lists, and the next outline is completed as usual.
TEST(FinishOutline, GivesUpRunawayRemainderAndGoesOn) {
  FinishFixture f;
  State& s = f.s;
  s.OutlineLine = 42;
  SetRemainderList(s, {{255, 100}, {8e6f, 100}, {8e6f, 120}, {255, 120}});
  FinishOutline(s, 1);
  EXPECT_EQ(s.iStu2, 0);
  EXPECT_EQ(s.iStu3, 0);
  EXPECT_EQ(s.KindSel, 0);
  ASSERT_EQ(f.con.diagnostics.size(), 1u);
  EXPECT_NE(f.con.diagnostics[0].find("in.sca:42"), std::string::npos) << f.con.diagnostics[0];
  EXPECT_NE(f.con.diagnostics[0].find("dropped"), std::string::npos) << f.con.diagnostics[0];

  ResetExcursionState(s);
  s.OutlineLine = 50;
  StartOutlineAt(s, 100, 200, 16, 16);
  Trace(s, {{200, 200}, {300, 200}, {300, 100}, {200, 100}, {200, 200}});
  FinishOutline(s, 0);
  EXPECT_EQ(f.con.diagnostics.size(), 1u);
  const TempContents t = f.Temp();
  ASSERT_GE(t.records.size(), 2u);
  EXPECT_EQ(t.records.back(),
            (Record{100, 200, 17, 16, "; cur water", {{0, 200}, {45, 200}, {45, 100}, {0, 100}}}));
}

// A remainder of two points is not traced.
TEST(FinishOutline, RemainderOfTwoPointsIsDropped) {
  FinishFixture f;
  State& s = f.s;
  Trace(s, {{100, 100}, {200, 100}, {300, 100}});
  ASSERT_EQ(s.iStu3, 2);
  FinishOutline(s, 0);
  EXPECT_EQ(s.iStu3, 0);
  EXPECT_EQ(s.iStu2, 0);
  EXPECT_EQ((Pt{s.CelAreaX, s.CelAreaY}), (Pt{16, 16}));
  EXPECT_EQ(s.Outside, 1) << "the line ends outside";
  const TempContents t = f.Temp();
  EXPECT_EQ(t.records,
            (std::vector<Record>{{100, 200, 16, 16, "; cur water", {{100, 100}, {200, 100}, {255, 100}}}}));
}

// An outline that leaves its first area at once has a polygon list of two
// points and no record there; what lies beyond is still completed.
TEST(FinishOutline, CompletesRemainderBehindShortPolygonList) {
  FinishFixture f;
  State& s = f.s;
  StartOutlineAt(s, 100, 200, 31, 16);
  Trace(s, {{250, 100}, {300, 100}, {300, 150}, {400, 150}});
  ASSERT_EQ(s.iStu2, 2);
  FinishOutline(s, 0);
  const TempContents t = f.Temp();
  ASSERT_FALSE(t.records.empty());
  EXPECT_EQ(t.records[0],
            (Record{101, 200, 0, 16, "; cur water", {{0, 100}, {45, 100}, {45, 150}, {145, 150}}}));
}

// The excursion fields left by one outline must not reach the next: after
// the reset, an outline gives the records it gives as the only outline.
TEST(FinishOutline, ResetLeavesNothingOfThePreviousOutline) {
  const Pts square{{200, 200}, {300, 200}, {300, 300}, {200, 300}, {200, 200}};
  std::vector<Record> want;
  {
    FinishFixture alone;
    Trace(alone.s, square);
    FinishOutline(alone.s, 0);
    want = alone.Temp().records;
  }
  ASSERT_EQ(want.size(), 4u);

  // A line whose remainder is too short to complete, and lines whose
  // remainder ends on the border of the area east or west: all end outside.
  for (const Pts& before : {Pts{{100, 100}, {200, 100}, {300, 100}},
                            Pts{{100, 100}, {510, 100}, {510, 400}},
                            Pts{{100, 100}, {-255, 100}, {-255, -200}}}) {
    FinishFixture f;
    State& s = f.s;
    Trace(s, before);
    FinishOutline(s, 0);
    ASSERT_EQ(s.Outside, 1) << "the first outline ends outside";
    ASSERT_NE(s.TurnSum, 0);
    ResetExcursionState(s);
    StartOutlineAt(s, 100, 200, 16, 16);
    Trace(s, square);
    FinishOutline(s, 0);
    const std::vector<Record> all = f.Temp().records;
    ASSERT_GE(all.size(), want.size());
    EXPECT_EQ(std::vector<Record>(all.end() - want.size(), all.end()), want);
  }
}

// Remainders that run only along area borders, as chains of walk corners
// do: their pieces enclose nothing, their excursions are left open, and the
// loop comes to an end by itself.
TEST(FinishOutline, RemainderAlongBordersEndsWithoutTheGuard) {
  for (const Pts& rest : {Pts{{255, 0}, {510, 0}, {510, 255}, {255, 255}},
                          Pts{{255, 0}, {0, 0}, {0, 255}, {0, 510}, {0, 765}, {-255, 765}},
                          Pts{{0, 255}, {255, 255}, {255, 510}, {510, 510}, {510, 255}}}) {
    FinishFixture f;
    State& s = f.s;
    SetRemainderList(s, rest);
    FinishOutline(s, 0);
    EXPECT_TRUE(f.con.diagnostics.empty()) << ::testing::PrintToString(f.con.diagnostics);
    EXPECT_EQ(s.iStu3, 0);
    for (const Record& r : f.Temp().records)
      for (const Pt& p : r.points) EXPECT_TRUE(p.x == 0 || p.x == 255 || p.y == 0 || p.y == 255) << r;
  }
}

TEST(RemainderGuard, StopsPassThatStartsWhereThePreviousStarted) {
  StateFixture f;
  State& s = f.s;
  PlaceRecordArea(s, 100, 200, 5, 5);
  SetRemainderList(s, {{255, 10}, {300, 10}, {300, 20}, {255, 20}});
  RemainderGuard guard(s);
  EXPECT_EQ(guard.BeforePass(s), nullptr);
  EXPECT_STREQ(guard.BeforePass(s), "no progress");
}

TEST(RemainderGuard, GoesOnWhileAnythingThePassReadsChanges) {
  StateFixture f;
  State& s = f.s;
  PlaceRecordArea(s, 100, 200, 5, 5);
  SetRemainderList(s, {{255, 10}, {300, 10}, {300, 20}, {255, 20}});
  RemainderGuard guard(s);
  ASSERT_EQ(guard.BeforePass(s), nullptr);
  s.CelAreaX = 6;
  EXPECT_EQ(guard.BeforePass(s), nullptr);
  s.RestY[3] = 21;
  EXPECT_EQ(guard.BeforePass(s), nullptr);
  s.Outside = 1;
  EXPECT_EQ(guard.BeforePass(s), nullptr);
  s.XCelIn2 = 255;
  EXPECT_EQ(guard.BeforePass(s), nullptr);
  s.TurnSum = 0.5;
  EXPECT_EQ(guard.BeforePass(s), nullptr);
  s.iStu3 = 3;
  EXPECT_EQ(guard.BeforePass(s), nullptr);
}

TEST(RemainderGuard, BoundsPassesByRemainderSize) {
  StateFixture f;
  State& s = f.s;
  SetRemainderList(s, {{255, 10}, {300, 10}, {300, 20}});
  RemainderGuard guard(s);
  const long allowed = RemainderGuard::kPassesAtLeast + 3 * RemainderGuard::kPassesPerPoint;
  for (long pass = 1; pass <= allowed; ++pass) {
    s.CelAreaX = static_cast<float>(pass);
    ASSERT_EQ(guard.BeforePass(s), nullptr) << pass;
  }
  s.CelAreaX = -1;
  EXPECT_STREQ(guard.BeforePass(s), "too many passes");
}

}  // namespace
}  // namespace kav::test
