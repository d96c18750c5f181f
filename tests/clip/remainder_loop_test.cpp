// The remainder loop, which keeps the remainder in a pool of points between
// passes and hands stretches far from the area on in one step, against the
// loop written out plainly: every pass copies the remainder list and puts
// every point through the dispatch rule. Outlines many areas wide, so that
// most of their remainder lies far from the area of a pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "clip/clip.h"
#include "clip/clip_support.h"
#include "clip/finish.h"
#include "clip/reclip_parts.h"
#include "clip/remainder_guard.h"
#include "clip/turn_sum.h"
#include "test_support.h"

namespace kav::test {
namespace {

// ReclipRest as written out: copy, move, enter the area, dispatch every
// point, close the loop.
void PlainPass(State& s) {
  std::vector<std::int32_t> xs, ys;
  float lx = s.X1, ly = s.Y1;
  bool ok = true;
  for (int k = 1; k <= s.iStu3; ++k) {
    const float x = s.RestX[k], y = s.RestY[k];
    if (!Representable(x) || !Representable(y)) {
      ok = false;
      break;
    }
    if (!xs.empty() && x == lx && y == ly) continue;
    xs.push_back(Whole(x));
    ys.push_back(Whole(y));
    lx = x;
    ly = y;
  }
  s.X1 = lx;
  s.Y1 = ly;
  s.iStu3 = 0;
  s.iStu3alt = 0;
  if (!ok || xs.empty()) {
    s.iStu2 = 0;
    return;
  }
  std::int32_t dx = 0, dy = 0;
  const std::size_t second = xs.size() >= 2 ? 1 : 0;
  MoveArea(s, xs[0], ys[0], xs[second], ys[second], dx, dy);
  EnterArea(s);
  for (std::size_t k = 0; k < xs.size(); ++k) AppendAndDispatch(s, xs[k] + dx, ys[k] + dy);
  if (s.Outside == 1 && PieceReachesInside(s)) AppendAndDispatch(s, xs[0] + dx, ys[0] + dy);
}

// The finisher with the plain loop.
void PlainFinish(State& s) {
  s.KindSel = 0;
  if (s.iStu2 > 2) WriteOpenPolygon(s);
  s.iStu2 = 0;
  if (s.iStu3 > 2) {
    RemainderGuard guard(s);
    do {
      if (s.iStu3 > 2) {
        if (guard.BeforePass(s)) {
          s.iStu3 = s.iStu3alt = s.iStu2 = 0;
          break;
        }
        PlainPass(s);
      } else {
        s.iStu3 = 0;
      }
      if (s.iStu2 > 2)
        WriteOpenPolygon(s);
      else
        s.iStu2 = 0;
    } while (s.iStu3 >= 2);
  }
  s.iStu2 = 0;
  s.iStu3 = 0;
}

struct LoopFixture : StateFixture {
  LoopFixture() {
    s.InFileName = "in.sca";
    s.KindCur = "; water";
    s.FillEnclosed = false;
    PlaceRecordArea(s, 100, 200, 16, 16);
    OpenTemp(s);
    StartOutlineAt(s, 100, 200, 16, 16);
  }
};

// A wobbly star about the record area of some thousand point units, its
// points some tens of units apart, as traced outlines are.
Pts Star(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  const double radius = 600 + 6000 * u(rng);
  const double cx = 127 + (u(rng) - 0.5) * radius, cy = 127 + (u(rng) - 0.5) * radius;
  const int n = static_cast<int>(2 * M_PI * radius / (10 + 40 * u(rng)));
  const double a0 = 6.28 * u(rng), turn = u(rng) < 0.5 ? 1 : -1;
  const double wobble = 0.2 * u(rng);
  Pts pts;
  for (int k = 0; k <= n; ++k) {
    const double a = a0 + turn * 2 * M_PI * k / n;
    const double r = radius * (1 + wobble * std::sin(5 * a) + 0.03 * (u(rng) - 0.5));
    pts.push_back({static_cast<float>(std::floor(cx + r * std::cos(a))),
                   static_cast<float>(std::floor(cy + r * std::sin(a)))});
  }
  pts.push_back(pts.front());
  // The trace starts in the record area.
  pts.insert(pts.begin(), {127, 127});
  return pts;
}

TEST(RemainderLoop, WritesWhatThePlainLoopWrites) {
  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    const Pts outline = Star(rng);
    LoopFixture tool, plain;
    Trace(tool.s, outline);
    Trace(plain.s, outline);
    FinishOutline(tool.s, 0);
    PlainFinish(plain.s);
    EXPECT_EQ(tool.s.TurnSum, plain.s.TurnSum) << "round " << round;
    EXPECT_EQ(tool.s.Outside, plain.s.Outside) << "round " << round;
    EXPECT_EQ(tool.s.CornerSet, plain.s.CornerSet) << "round " << round;
    EXPECT_EQ(tool.s.XCell, plain.s.XCell) << "round " << round;
    EXPECT_EQ(tool.s.CelAreaX, plain.s.CelAreaX) << "round " << round;
    const TempContents a = CloseAndReadTemp(tool.s, tool.dir);
    const TempContents b = CloseAndReadTemp(plain.s, plain.dir);
    EXPECT_GT(a.records.size(), 8u) << "round " << round;
    EXPECT_EQ(a.blocks, b.blocks) << "round " << round;
    ASSERT_EQ(a.records, b.records) << "round " << round;
  }
}

}  // namespace
}  // namespace kav::test
