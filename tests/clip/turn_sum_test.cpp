// The excursion's turn kept as a sum still to be worked out: its sign and
// its value must be those of adding every segment's turn at once, in the
// same order, also where the sum comes out at or next to zero.
#include "clip/turn_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "clip/turn.h"
#include "test_support.h"

namespace kav {
namespace {

struct P {
  float x, y;
};

// The rule the far segments must keep: a point unit clear of the area on
// one side.
bool Clear(P a, P b) {
  return std::max(a.x, b.x) <= -1 || std::min(a.x, b.x) >= 256 || std::max(a.y, b.y) <= -1 ||
         std::min(a.y, b.y) >= 256;
}

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Adds the turns of the path's segments both ways: at once into want, and
// to s as far turns where the segment is clear of the area (in runs of
// random length, or one by one) and as known turns otherwise.
void AddPath(State& s, double& want, const std::vector<P>& path, std::mt19937& rng) {
  std::size_t i = 1;
  while (i < path.size()) {
    if (!Clear(path[i - 1], path[i])) {
      const double t = Turn(path[i - 1].x, path[i - 1].y, path[i].x, path[i].y);
      want += t;
      AddTurn(s, t);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < path.size() && Clear(path[end - 1], path[end])) ++end;
    end = std::min(end, i + 1 + rng() % 40);
    std::vector<float> xs, ys;
    for (std::size_t k = i; k < end; ++k) {
      want += Turn(path[k - 1].x, path[k - 1].y, path[k].x, path[k].y);
      xs.push_back(path[k].x);
      ys.push_back(path[k].y);
    }
    if (xs.size() == 1 && rng() % 2)
      AddFarTurn(s, path[i - 1].x, path[i - 1].y, xs[0], ys[0]);
    else
      AddFarRun(s, path[i - 1].x, path[i - 1].y, xs.data(), ys.data(), xs.size());
    i = end;
  }
}

// A wandering path of whole points round the area at some distance.
std::vector<P> Wander(std::mt19937& rng, int n, double radius) {
  std::vector<P> path;
  double a = std::uniform_real_distribution<double>(0, 6.3)(rng);
  double r = radius;
  const double step = std::uniform_real_distribution<double>(-0.08, 0.08)(rng);
  for (int k = 0; k < n; ++k) {
    a += step + std::uniform_real_distribution<double>(-0.05, 0.05)(rng);
    r = std::max(140.0, r + std::uniform_real_distribution<double>(-20, 20)(rng));
    path.push_back({static_cast<float>(std::round(127.5 + r * std::cos(a))),
                    static_cast<float>(std::round(127.5 + r * std::sin(a)))});
  }
  return path;
}

TEST(PendingTurn, SignAndValueAreThoseOfTheSumTakenAtOnce) {
  std::mt19937 rng(11);
  int zero = 0, settled_tiny = 0;
  for (int round = 0; round < 400; ++round) {
    test::StateFixture f;
    State& s = f.s;
    std::vector<P> path = Wander(rng, 20 + static_cast<int>(rng() % 400),
                                 std::uniform_real_distribution<double>(150, 3000)(rng));
    if (round % 3 == 0) {
      // Out and back along the same points: the turns cancel, up to the
      // rounding of the running sum.
      for (int k = static_cast<int>(path.size()) - 2; k >= 0; --k) path.push_back(path[k]);
    }
    const double start = round % 5 == 0 ? 0.0 : Turn(127.5f, -5, path[0].x, path[0].y);
    double want = start;
    SetTurn(s, start);
    AddPath(s, want, path, rng);
    if (round % 4 == 1) {
      const double t = Turn(path.back().x, path.back().y, 0, 255);
      want += t;
      AddTurn(s, t);
    }
    EXPECT_EQ(TurnSign(s), Sign(want)) << "round " << round;
    SettleTurn(s);
    EXPECT_EQ(s.TurnSum, want) << "round " << round;
    if (want == 0) ++zero;
    if (want != 0 && std::fabs(want) < 1e-9) ++settled_tiny;
  }
  // The cancelling paths reach both outcomes the estimate cannot tell apart.
  EXPECT_GT(zero + settled_tiny, 0);
}

TEST(PendingTurn, FullLoopsRoundTheAreaCountTheirCrossings) {
  // Round the area once and twice, either way: the tangents alone would
  // give nearly nothing; the crossings of the cut west of the centre give
  // the full turns.
  for (int turns : {1, 2, -1, -2}) {
    test::StateFixture f;
    State& s = f.s;
    std::vector<P> path;
    const int n = 360 * std::abs(turns);
    for (int k = 0; k <= n; ++k) {
      const double a = (turns > 0 ? 1 : -1) * 2 * M_PI * k / 360.0 + 0.3;
      path.push_back({static_cast<float>(std::round(127.5 + 800 * std::cos(a))),
                      static_cast<float>(std::round(127.5 + 800 * std::sin(a)))});
    }
    std::mt19937 rng(5);
    double want = 0;
    SetTurn(s, 0);
    AddPath(s, want, path, rng);
    EXPECT_NEAR(want, 2 * M_PI * turns, 1e-9);
    EXPECT_EQ(TurnSign(s), turns > 0 ? 1 : -1);
    SettleTurn(s);
    EXPECT_EQ(s.TurnSum, want);
  }
}

TEST(PendingTurn, NothingPendingIsPlainAddition) {
  test::StateFixture f;
  State& s = f.s;
  SetTurn(s, 0.25);
  AddTurn(s, -0.5);
  EXPECT_EQ(s.TurnSum, -0.25);
  EXPECT_EQ(TurnSign(s), -1);
  // A pending run, then a reset: the run is gone.
  const float xs[] = {-20, -30};
  const float ys[] = {400, 420};
  AddFarRun(s, -10, 380, xs, ys, 2);
  SetTurn(s, 0);
  EXPECT_EQ(TurnSign(s), 0);
  SettleTurn(s);
  EXPECT_EQ(s.TurnSum, 0);
}

}  // namespace
}  // namespace kav
