// The finisher of an outline: the remainder loop with its guard, the
// remainder completed also behind a short polygon list, and outlines that
// do not depend on the outlines before them.
#include <gtest/gtest.h>

#include "clip/clip.h"
#include "clip/clip_support.h"
#include "clip/finish.h"
#include "clip/remainder_guard.h"
#include "test_support.h"

namespace kav::test {
namespace {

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

// A remainder reaching millions of point units east would take tens of
// thousands of passes; the loop gives it up with a warning naming the
// outline, empties both lists, and the next outline is completed as usual.
TEST(FinishOutline, GivesUpRunawayRemainderAndGoesOn) {
  StateFixture f;
  State& s = f.s;
  s.InFileName = "in.sca";
  s.OutlineLine = 42;
  PlaceRecordArea(s, 100, 200, 16, 16);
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
  PlaceRecordArea(s, 100, 200, 16, 16);
  Trace(s, {{200, 200}, {300, 200}, {300, 100}, {200, 100}, {200, 200}});
  FinishOutline(s, 0);
  EXPECT_EQ(f.con.diagnostics.size(), 1u);
  EXPECT_EQ((Pt{s.CelAreaX, s.CelAreaY}), (Pt{17, 16})) << "completed in the east area";
}

// A remainder of two points is not traced.
TEST(FinishOutline, RemainderOfTwoPointsIsDropped) {
  StateFixture f;
  State& s = f.s;
  PlaceRecordArea(s, 100, 200, 16, 16);
  Trace(s, {{100, 100}, {200, 100}, {300, 100}});
  ASSERT_EQ(s.iStu3, 2);
  FinishOutline(s, 0);
  EXPECT_EQ(s.iStu3, 0);
  EXPECT_EQ(s.iStu2, 0);
  EXPECT_EQ((Pt{s.CelAreaX, s.CelAreaY}), (Pt{16, 16}));
  EXPECT_EQ(s.Outside, 1) << "the line ends outside";
}

// An outline that leaves its first area at once has a polygon list of two
// points; what lies beyond is still completed.
TEST(FinishOutline, CompletesRemainderBehindShortPolygonList) {
  StateFixture f;
  State& s = f.s;
  PlaceRecordArea(s, 100, 200, 31, 16);
  Trace(s, {{250, 100}, {300, 100}, {300, 150}, {400, 150}});
  ASSERT_EQ(s.iStu2, 2);
  ASSERT_GT(s.iStu3, 2);
  FinishOutline(s, 0);
  EXPECT_EQ((Pt{s.XCell, s.XCelOld}), (Pt{101, 101})) << "traced in the next cell";
  EXPECT_EQ(s.iStu2, 0);
  EXPECT_EQ(s.iStu3, 0);
}

// The excursion fields left by one outline must not reach the next: after
// the reset, an outline traces as if it were the only one.
TEST(FinishOutline, ResetLeavesNothingOfThePreviousOutline) {
  const Pts square{{200, 200}, {300, 200}, {300, 300}, {200, 300}, {200, 200}};
  auto trace_square = [&square](State& s) {
    PlaceRecordArea(s, 100, 200, 16, 16);
    Trace(s, square);
    Pts first = PolygonList(s);
    s.iStu2 = 0;
    std::vector<Piece> pieces = CompletePieces(s);
    pieces.insert(pieces.begin(), Piece{s.XCell, s.YCell, 16, 16, first});
    return pieces;
  };

  StateFixture alone;
  const std::vector<Piece> want = trace_square(alone.s);

  for (const Pts& before : {Pts{{100, 100}, {200, 100}, {300, 100}},
                            Pts{{100, 100}, {300, 100}, {300, 300}, {-50, 300}},
                            Pts{{10, 100}, {-20, 100}, {-20, -40}, {100, -40}}}) {
    StateFixture f;
    State& s = f.s;
    PlaceRecordArea(s, 100, 200, 16, 16);
    Trace(s, before);
    FinishOutline(s, 0);
    ASSERT_EQ(s.Outside, 1) << "the first outline ends outside";
    ResetExcursionState(s);
    EXPECT_EQ(trace_square(s), want);
  }
}

}  // namespace
}  // namespace kav::test
