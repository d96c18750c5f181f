// The remainder loop of the finisher: ReclipRest pass after pass until
// nothing is left, each pass followed by writing its piece.
//
// A pass traces the whole remainder in the next area, but most of a long
// remainder lies far from that area and goes through unchanged, only moved
// from the polygon list into the remainder list. So between passes the
// remainder is kept as stretches of a pool of points in coordinates that
// do not depend on the area (clip/point_pool.h), and values still to be
// read as the remainder list holds them; a pass walks the stretches and
// hands a block of pool points that keeps clear of its area to the next
// remainder in one step, its turns left pending (clip/turn_sum.h). Points
// near the area, and every point the steps write anew, go through the
// steps themselves. Each pass gives the polygon list, the records, the
// remainder and every field that a later step reads as ReclipRest on the
// remainder list does.
#include "clip/remainder_loop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "clip/area_border.h"
#include "clip/clip.h"
#include "clip/finish.h"
#include "clip/point_pool.h"
#include "clip/reclip_parts.h"
#include "clip/remainder_guard.h"
#include "clip/turn_sum.h"

namespace kav {

namespace {

// Whole pool coordinates less the area origin below this stay exact as
// single values, as the remainder list holds them.
constexpr std::int64_t kExact = std::int64_t{1} << 24;

struct Origin {
  std::int64_t x = 0, y = 0;
};

// The pool coordinates of the record area's north-west corner.
Origin AreaOrigin(const State& s) {
  return {static_cast<std::int64_t>((static_cast<double>(s.XCell) * kAreasPerCell + s.CelAreaX) *
                                    kAreaShift),
          static_cast<std::int64_t>((static_cast<double>(s.YCell) * kAreasPerCell + s.CelAreaY) *
                                    kAreaShift)};
}

// The remainder between passes, in order: stretches of pool points, and
// values as the steps wrote them into the remainder list, in the area the
// pass traced.
struct Rope {
  struct Piece {
    std::uint32_t from = 0, to = 0;
    bool written = false;  // indices into xs, ys; else pool indices
  };
  std::vector<Piece> pieces;
  std::vector<float> xs, ys;

  void Clear() {
    pieces.clear();
    xs.clear();
    ys.clear();
  }
  // The same remainder with every point as a written value.
  void Write(const PointPool& pool, Origin o) {
    std::vector<float> vx, vy;
    Values(pool, o, vx, vy);
    Clear();
    xs = std::move(vx);
    ys = std::move(vy);
    pieces.push_back({0, static_cast<std::uint32_t>(xs.size()), true});
  }
  // The remainder list it stands for, in the area with origin o.
  void Values(const PointPool& pool, Origin o, std::vector<float>& vx, std::vector<float>& vy) const {
    vx.clear();
    vy.clear();
    for (const Piece& p : pieces)
      for (std::uint32_t i = p.from; i < p.to; ++i) {
        vx.push_back(p.written ? xs[i] : static_cast<float>(pool.X(i) - o.x));
        vy.push_back(p.written ? ys[i] : static_cast<float>(pool.Y(i) - o.y));
      }
  }
};

struct Span {
  std::uint32_t from, to;
};

// A stretch of the next remainder that a pass handed on in one step: pool
// points from .. to at remainder list positions first ...
struct Handed {
  int first;
  std::uint32_t from, to;
};

// The guard of the loop (clip/remainder_guard.h) on a remainder kept as a
// rope: the same limits and the same test of a pass that starts where the
// pass before it started.
class RopeGuard {
 public:
  explicit RopeGuard(const State& s)
      : max_passes_(RemainderGuard::kPassesAtLeast + RemainderGuard::kPassesPerPoint * s.iStu3) {}

  // The snapshot kept from the last pass, without its pool points: its
  // remainder as values, and its turn worked out.
  void Write(const PointPool& pool) {
    last_.rope.Write(pool, last_.origin);
    last_.turn = TurnValue(last_.turn, last_.turn_pending.get(), last_.turn_terms, last_.turn_last);
    last_.turn_pending.reset();
    last_.turn_terms = last_.turn_last = 0;
  }

  const char* BeforePass(const State& s, const Rope& rope, const PointPool& pool) {
    now_.Take(s, rope);
    if (passes_ > 0 && now_.Same(last_, pool)) return "no progress";
    if (++passes_ > max_passes_) return "too many passes";
    std::swap(last_, now_);
    return nullptr;
  }

 private:
  struct PassStart : PassFields {
    Origin origin;
    Rope rope;
    int count = 0;

    void Take(const State& s, const Rope& r) {
      TakeFields(s);
      origin = AreaOrigin(s);
      rope = r;
      count = s.iStu3;
    }
    bool Same(const PassStart& o, const PointPool& pool) const {
      if (!SameFields(o) || count != o.count) return false;
      std::vector<float> ax, ay, bx, by;
      rope.Values(pool, origin, ax, ay);
      o.rope.Values(pool, o.origin, bx, by);
      return ax == bx && ay == by && SameTurn(o);
    }
  };

  long max_passes_;
  long passes_ = 0;
  PassStart last_, now_;
};

// The passes: ReclipRest on the remainder that rope stands for, which then
// stands for the remainder the pass leaves.
class Pass {
 public:
  Pass(State& s, PointPool& pool, Rope& rope, Rope& next)
      : s_(s), pool_(pool), rope_(rope), next_(next) {}

  void Run() {
    spans_.clear();
    handed_.clear();
    const Origin before = AreaOrigin(s_);
    const bool kept = Keep(before);
    s_.iStu3 = 0;
    s_.iStu3alt = 0;
    next_.Clear();
    if (!kept) {
      Warn(s_, s_.OutlineLine, "outline reaches beyond the globe; the rest of it is dropped");
      s_.iStu2 = 0;
      std::swap(rope_, next_);
      return;
    }
    const Span& first = spans_.front();
    const std::uint32_t f = first.from;
    const std::uint32_t second = first.to - first.from >= 2 ? f + 1
                                 : spans_.size() >= 2      ? spans_[1].from
                                                           : f;
    const std::int32_t fx = static_cast<std::int32_t>(pool_.X(f) - before.x);
    const std::int32_t fy = static_cast<std::int32_t>(pool_.Y(f) - before.y);
    std::int32_t shift_x = 0, shift_y = 0;
    MoveArea(s_, fx, fy, static_cast<std::int32_t>(pool_.X(second) - before.x),
             static_cast<std::int32_t>(pool_.Y(second) - before.y), shift_x, shift_y);
    EnterArea(s_);
    o_ = AreaOrigin(s_);

    for (const Span& span : spans_) Trace(span);
    // The remainder is a closed loop: when it ends outside, its last
    // excursion comes back to the first point (see ReclipRest).
    if (s_.Outside == 1 && PieceReachesInside(s_)) AppendAndDispatch(s_, fx + shift_x, fy + shift_y);
    Hand();
    std::swap(rope_, next_);
  }

 private:
  // The copy of the remainder list (CopyRemainder): each point that differs
  // from the one kept before it, as a whole number, into spans of pool
  // points. False when a value cannot be a point position.
  bool Keep(Origin o) {
    spans_.clear();
    bool any = false;
    float lx = s_.X1, ly = s_.Y1;  // the last kept point
    auto keep_new = [&](std::int32_t x, std::int32_t y) {
      const std::uint32_t i = pool_.Add(static_cast<std::int32_t>(x + o.x),
                                        static_cast<std::int32_t>(y + o.y));
      if (!spans_.empty() && spans_.back().to == i)
        ++spans_.back().to;
      else
        spans_.push_back({i, i + 1});
    };
    // A remainder list value pair: kept unless it equals the one kept
    // before it; false when it cannot be a point position.
    auto keep_value = [&](float x, float y) {
      if (!Representable(x) || !Representable(y)) return false;
      if (any && x == lx && y == ly) return true;
      any = true;
      keep_new(Whole(x), Whole(y));
      lx = x;
      ly = y;
      return true;
    };
    bool ok = true;
    for (const Rope::Piece& p : rope_.pieces) {
      if (p.written) {
        for (std::uint32_t i = p.from; i < p.to && ok; ++i) ok = keep_value(rope_.xs[i], rope_.ys[i]);
      } else if (Exact(p, o)) {
        // A stretch of pool points is a run of kept points of an earlier
        // pass: whole, and no two in a row equal. Only its first point may
        // equal the point kept before it.
        std::uint32_t from = p.from;
        const float x = static_cast<float>(pool_.X(from) - o.x);
        const float y = static_cast<float>(pool_.Y(from) - o.y);
        if (any && x == lx && y == ly) ++from;
        if (from < p.to) {
          if (!spans_.empty() && spans_.back().to == from)
            spans_.back().to = p.to;
          else
            spans_.push_back({from, p.to});
          any = true;
          lx = static_cast<float>(pool_.X(p.to - 1) - o.x);
          ly = static_cast<float>(pool_.Y(p.to - 1) - o.y);
        }
      } else {
        // Far enough out for single values to round: as the list holds them.
        for (std::uint32_t i = p.from; i < p.to && ok; ++i)
          ok = keep_value(static_cast<float>(pool_.X(i) - o.x), static_cast<float>(pool_.Y(i) - o.y));
      }
      if (!ok) break;
    }
    s_.X1 = lx;
    s_.Y1 = ly;
    return ok && any;
  }

  // Every point of the stretch, less the origin, is held exactly as a
  // single value.
  bool Exact(const Rope::Piece& p, Origin o) const {
    for (std::uint32_t b = p.from / PointPool::kBlock; b * PointPool::kBlock < p.to; ++b) {
      const PointPool::Box& box = pool_.BlockBox(b);
      if (!(box.x0 - o.x > -kExact && box.x1 - o.x < kExact && box.y0 - o.y > -kExact &&
            box.y1 - o.y < kExact))
        return false;
    }
    return true;
  }

  std::int32_t LocalX(std::uint32_t i) const { return static_cast<std::int32_t>(pool_.X(i) - o_.x); }
  std::int32_t LocalY(std::uint32_t i) const { return static_cast<std::int32_t>(pool_.Y(i) - o_.y); }

  // The block keeps clear of the area on one side, within reach.
  bool BlockClear(std::uint32_t block) const {
    const PointPool::Box& b = pool_.BlockBox(block);
    const std::int64_t x0 = b.x0 - o_.x, x1 = b.x1 - o_.x, y0 = b.y0 - o_.y, y1 = b.y1 - o_.y;
    const std::int64_t reach = static_cast<std::int64_t>(kFarReach);
    if (x0 < -reach || x1 > reach || y0 < -reach || y1 > reach) return false;
    return x1 <= kAreaMin - 1 || x0 >= kAreaMax + 1 || y1 <= kAreaMin - 1 || y0 >= kAreaMax + 1;
  }

  void Trace(Span span) {
    std::uint32_t i = span.from;
    while (i < span.to) {
      if (i % PointPool::kBlock == 0 && FarRunMayStart(s_)) {
        // The whole blocks from i on that keep clear of the area. (Points
        // traced one by one are written anew, so that the blocks they
        // form hold only what the remainder keeps.)
        std::uint32_t j = i;
        while (j + PointPool::kBlock <= span.to && BlockClear(j / PointPool::kBlock))
          j += PointPool::kBlock;
        if (j > i && ClearOfArea(s_.RestX[s_.iStu3], s_.RestY[s_.iStu3],
                                 static_cast<float>(LocalX(i)), static_cast<float>(LocalY(i)))) {
          HandOn(i, j);
          i = j;
          continue;
        }
      }
      // Up to the next block, point by point.
      const std::uint32_t end = std::min(span.to, (i / PointPool::kBlock + 1) * PointPool::kBlock);
      const int n = static_cast<int>(end - i);
      for (int k = 0; k < n; ++k) {
        xs_[k + 1] = LocalX(i + static_cast<std::uint32_t>(k));
        ys_[k + 1] = LocalY(i + static_cast<std::uint32_t>(k));
      }
      TracePoints(s_, xs_, ys_, n);
      i = end;
    }
  }

  // The crossings of the cut west of the area centre by the segments
  // through pool points a .. b, counted as AddFarTurn counts them. Only a
  // segment with both ends west of the area that passes the centre's row
  // crosses it: the segments inside a block whose points all lie on one
  // side of that row, or east of the area's west border, cross nothing.
  long Crossings(std::uint32_t a, std::uint32_t b) const {
    long crossings = 0;
    auto segment = [&](std::uint32_t k) {
      const bool upper = LocalY(k) >= 128, next_upper = LocalY(k + 1) >= 128;
      if (LocalX(k) <= -1 && LocalX(k + 1) <= -1 && upper != next_upper) crossings += upper ? 1 : -1;
    };
    std::uint32_t k = a;
    while (k < b) {
      const std::uint32_t block = k / PointPool::kBlock;
      const std::uint32_t last = std::min(b, (block + 1) * PointPool::kBlock - 1);
      const PointPool::Box& box = pool_.BlockBox(block);
      if (box.x0 - o_.x <= -1 && box.y0 - o_.y <= 127 && box.y1 - o_.y >= 128)
        for (; k < last; ++k) segment(k);
      k = last;
      // The segment from the block's last point into the next block.
      if (k < b) segment(k++);
    }
    return crossings;
  }

  // Pool points i .. j (whole blocks, clear of the area, as is the segment
  // into them) go into the remainder in one step.
  void HandOn(std::uint32_t i, std::uint32_t j) {
    const int top = s_.iStu3;
    const int count = static_cast<int>(j - i);
    // Each point counts as handed to the clipping.
    if (s_.OnClipPoint)
      for (int c = 0; c < count; ++c) s_.OnClipPoint(s_);
    const float px = s_.RestX[top], py = s_.RestY[top];
    if (i > 0 && px == static_cast<float>(LocalX(i - 1)) && py == static_cast<float>(LocalY(i - 1))) {
      AddPoolRun(s_, &pool_, i - 1, j - 1, o_.x, o_.y, Crossings(i - 1, j - 1));
    } else {
      AddFarTurn(s_, px, py, static_cast<float>(LocalX(i)), static_cast<float>(LocalY(i)));
      AddPoolRun(s_, &pool_, i, j - 1, o_.x, o_.y, Crossings(i, j - 1));
    }
    handed_.push_back({top + 1, i, j});
    const float lx = static_cast<float>(LocalX(j - 1)), ly = static_cast<float>(LocalY(j - 1));
    s_.iStu3 = top + count;
    s_.iStu3alt = s_.iStu3;
    // The last two points, which the next steps read back.
    s_.RestX[s_.iStu3] = lx;
    s_.RestY[s_.iStu3] = ly;
    if (count >= 2) {
      s_.RestX[s_.iStu3 - 1] = static_cast<float>(LocalX(j - 2));
      s_.RestY[s_.iStu3 - 1] = static_cast<float>(LocalY(j - 2));
    }
    s_.PolyX[s_.iStu2 + 1] = lx;
    s_.PolyY[s_.iStu2 + 1] = ly;
    s_.XCellP = lx;
    s_.YCellP = ly;
    s_.X1 = s_.RestX[s_.iStu3 - 1];
    s_.Y1 = s_.RestY[s_.iStu3 - 1];
    s_.X2 = lx;
    s_.Y2 = ly;
  }

  // The next remainder: the stretches handed on, and between them what the
  // steps wrote into the remainder list.
  void Hand() {
    int at = 1;
    auto written = [&](int to) {  // positions at .. to - 1
      if (to <= at) return;
      const auto from = static_cast<std::uint32_t>(next_.xs.size());
      for (int k = at; k < to; ++k) {
        next_.xs.push_back(s_.RestX[k]);
        next_.ys.push_back(s_.RestY[k]);
      }
      next_.pieces.push_back({from, static_cast<std::uint32_t>(next_.xs.size()), true});
    };
    for (const Handed& h : handed_) {
      written(h.first);
      next_.pieces.push_back({h.from, h.to, false});
      at = h.first + static_cast<int>(h.to - h.from);
    }
    written(s_.iStu3 + 1);
    handed_.clear();
  }

  State& s_;
  PointPool& pool_;
  Rope& rope_;
  Rope& next_;
  std::vector<Span> spans_;
  std::vector<Handed> handed_;
  Origin o_;
  std::int32_t xs_[PointPool::kBlock + 1], ys_[PointPool::kBlock + 1];
};

// Drops what is left of the outline, naming it.
void GiveUp(State& s, const char* why) {
  Warn(s, s.OutlineLine, std::string("outline cannot be completed across areas (") + why +
                             "); the rest of it is dropped");
  s.iStu3 = 0;
  s.iStu3alt = 0;
  s.iStu2 = 0;
}

// A pool grows by the points each pass writes; one far larger than the
// remainder is started again.
bool PoolTooLarge(const PointPool& pool, const State& s) {
  return pool.Size() > 4 * static_cast<std::uint32_t>(std::max(s.iStu3, 0)) + (1u << 16);
}

}  // namespace

bool CompleteRemainder(State& s, int kind_sel) {
  PointPool pool;
  Rope rope, next;
  rope.xs.assign(s.RestX.Data() + 1, s.RestX.Data() + 1 + std::max(s.iStu3, 0));
  rope.ys.assign(s.RestY.Data() + 1, s.RestY.Data() + 1 + std::max(s.iStu3, 0));
  rope.pieces.push_back({0, static_cast<std::uint32_t>(rope.xs.size()), true});
  RopeGuard guard(s);
  Pass pass(s, pool, rope, next);
  bool complete = true;
  do {
    if (s.iStu3 > 2) {
      if (PoolTooLarge(pool, s)) {
        SettleTurn(s);
        rope.Write(pool, AreaOrigin(s));
        guard.Write(pool);
        pool = PointPool();
      }
      if (const char* why = guard.BeforePass(s, rope, pool)) {
        SettleTurn(s);
        GiveUp(s, why);
        complete = false;
        break;
      }
      pass.Run();
    } else {
      s.iStu3 = 0;
    }
    if (s.iStu2 > 2) {
      s.KindSel = kind_sel;
      WriteOpenPolygon(s);
    } else {
      s.iStu2 = 0;
    }
  } while (s.iStu3 >= 2);
  // The pending turns refer to the pool, which ends here.
  SettleTurn(s);
  return complete;
}

}  // namespace kav
