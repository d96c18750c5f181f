// The turn of an excursion about the area centre, the corner it gives for
// the border walk, and whole excursions whose walk it decides.
#include "clip/turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "clip/clip.h"
#include "clip/clip_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

constexpr double kPi = std::numbers::pi;

struct TurnCase {
  const char* name;
  Pt p, q;
  double want;
  friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class TurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnTest, AngleAboutTheCentre) {
  const TurnCase& c = GetParam();
  EXPECT_NEAR(Turn(c.p.x, c.p.y, c.q.x, c.q.y), c.want, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnTest,
    ::testing::Values(
        // y grows southward: from east to south is a positive quarter turn.
        TurnCase{"EastToSouth", {255, 127.5f}, {127.5f, 300}, kPi / 2},
        TurnCase{"SouthToEast", {127.5f, 300}, {255, 127.5f}, -kPi / 2},
        TurnCase{"NorthToEast", {127.5f, -40}, {400, 127.5f}, kPi / 2},
        // Across the west, where atan2 jumps from pi to -pi: northward
        // along the west side is a small positive turn, not almost -2 pi.
        TurnCase{"NorthwardAcrossTheWest", {0, 128}, {0, 127}, 2 * std::atan(0.5 / 127.5)},
        TurnCase{"SouthwardAcrossTheWest", {0, 127}, {0, 128}, -2 * std::atan(0.5 / 127.5)},
        // Half a turn is pi, never -pi.
        TurnCase{"HalfTurnFromWest", {0, 127.5f}, {255, 127.5f}, kPi},
        TurnCase{"HalfTurnFromEast", {255, 127.5f}, {0, 127.5f}, kPi},
        TurnCase{"SameRay", {-10, -10}, {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct CornerCase {
  const char* name;
  Pt exit;
  double turn;
  Pt corner;
  friend void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }
};

class TurnCornerTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(TurnCornerTest, FirstCornerFromTheExitInTheSenseOfTurn) {
  const CornerCase& c = GetParam();
  StateFixture f;
  State& s = f.s;
  s.XCelOut = c.exit.x;
  s.YCelOut = c.exit.y;
  s.TurnSum = c.turn;
  s.CornerSet = 0;
  s.XCelIn2 = s.YCelIn2 = 77;
  RecordTurnCorner(s);
  EXPECT_EQ(s.CornerSet, 1);
  EXPECT_EQ((Pt{s.XCelIn2, s.YCelIn2}), c.corner);
}

// Positive: north edge eastward, east edge southward, south edge westward,
// west edge northward; negative the other way. An exit at a corner goes on
// to the next one.
INSTANTIATE_TEST_SUITE_P(
    Corners, TurnCornerTest,
    ::testing::Values(CornerCase{"EastClockwise", {255, 100}, 0.1, {255, 255}},
                      CornerCase{"EastCounterClockwise", {255, 100}, -0.1, {255, 0}},
                      CornerCase{"NorthClockwise", {100, 0}, 2, {255, 0}},
                      CornerCase{"NorthCounterClockwise", {100, 0}, -2, {0, 0}},
                      CornerCase{"SouthClockwise", {100, 255}, 5, {0, 255}},
                      CornerCase{"SouthCounterClockwise", {100, 255}, -5, {255, 255}},
                      CornerCase{"WestClockwise", {0, 100}, 1, {0, 0}},
                      CornerCase{"WestCounterClockwise", {0, 100}, -1, {0, 255}},
                      CornerCase{"AtNorthEastClockwise", {255, 0}, 1, {255, 255}},
                      CornerCase{"AtNorthEastCounterClockwise", {255, 0}, -1, {0, 0}},
                      CornerCase{"AtNorthWestClockwise", {0, 0}, 1, {255, 0}},
                      CornerCase{"AtNorthWestCounterClockwise", {0, 0}, -1, {0, 255}},
                      CornerCase{"AtSouthEastClockwise", {255, 255}, 1, {0, 255}},
                      CornerCase{"AtSouthEastCounterClockwise", {255, 255}, -1, {255, 0}},
                      CornerCase{"AtSouthWestClockwise", {0, 255}, 1, {0, 0}},
                      CornerCase{"AtSouthWestCounterClockwise", {0, 255}, -1, {255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TurnCorner, NoTurnRecordsNothing) {
  StateFixture f;
  State& s = f.s;
  s.XCelOut = 255;
  s.YCelOut = 100;
  s.TurnSum = 0;
  s.CornerSet = 0;
  s.XCelIn2 = 0;
  s.YCelIn2 = 255;
  RecordTurnCorner(s);
  EXPECT_EQ(s.CornerSet, 0);
  EXPECT_EQ((Pt{s.XCelIn2, s.YCelIn2}), (Pt{0, 255}));
}

struct ExcursionCase {
  const char* name;
  Pts outline;  // traced in the record area from an inside start
  Pts polygon;  // the polygon list afterwards
  Pts remainder;
  friend void PrintTo(const ExcursionCase& c, std::ostream* os) { *os << c.name; }
};

class ExcursionTest : public ::testing::TestWithParam<ExcursionCase> {};

TEST_P(ExcursionTest, WalkGoesRoundTheSideTheExcursionWent) {
  const ExcursionCase& c = GetParam();
  StateFixture f;
  State& s = f.s;
  Trace(s, c.outline);
  EXPECT_EQ(PolygonList(s), c.polygon);
  EXPECT_EQ(RemainderList(s), c.remainder);
  EXPECT_EQ(s.Outside, 0);
}

// Excursions that first pass beyond one end of their exit border and then
// turn back past the other end: the walk goes through the corner they went
// round last, not the one they passed first.
INSTANTIATE_TEST_SUITE_P(
    Excursions, ExcursionTest,
    ::testing::Values(
        // Out east at (255, 73), north beyond (255, 0), then south beyond
        // (255, 255) and in from the south: clockwise, walk (255, 255).
        ExcursionCase{
            "NorthFirstThenSouth",
            {{200, 100}, {300, 50}, {300, -20}, {300, 300}, {100, 300}, {100, 200}},
            {{200, 100}, {255, 73}, {255, 255}, {100, 255}, {100, 200}},
            {{255, 73}, {300, 50}, {300, -20}, {300, 300}, {100, 300}, {100, 255}, {255, 255}}},
        // The mirror: out east at (255, 183), south beyond (255, 255), then
        // north beyond (255, 0) and in from the north: walk (255, 0).
        ExcursionCase{
            "SouthFirstThenNorth",
            {{200, 155}, {300, 205}, {300, 275}, {300, -45}, {100, -45}, {100, 55}},
            {{200, 155}, {255, 183}, {255, 0}, {100, 0}, {100, 55}},
            {{255, 183}, {300, 205}, {300, 275}, {300, -45}, {100, -45}, {100, 0}, {255, 0}}},
        // Out west, round the south-west corner and along the south side,
        // then back west and up past the north-west corner, in from the
        // north: the turns there and back cancel, what is left is clockwise
        // from the west side, and the walk is (0, 0).
        ExcursionCase{"WestThereAndBack",
                      {{50, 100}, {-30, 100}, {-30, 300}, {200, 300}, {-30, 280}, {-30, -30},
                       {60, -30}, {60, 40}},
                      {{50, 100}, {0, 100}, {0, 0}, {60, 0}, {60, 40}},
                      {{0, 100}, {-30, 100}, {-30, 300}, {200, 300}, {-30, 280}, {-30, -30},
                       {60, -30}, {60, 0}, {0, 0}}},
        // Ended by a chord: out east, north round the north-east corner and
        // west, then a segment through the area from the north; the entry
        // (183, 0) is measured from the outside point before the chord, and
        // that last step still counts in the turn.
        ExcursionCase{"EndedByChord",
                      {{200, 200}, {300, 200}, {300, -60}, {200, -60}, {100, 300}},
                      {{200, 200}, {255, 200}, {255, 0}, {183, 0}, {148, 128}},
                      {{255, 200}, {300, 200}, {300, -60}, {200, -60}, {183, 0}, {255, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kav::test
