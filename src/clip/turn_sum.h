// The excursion's turn about the area centre, TurnSum, as a sum that may be
// worked out late. Tracing a long remainder adds the turns of many segments
// that run far outside the area; each turn costs two arc tangents, while
// all the tracing needs of their sum is its sign when the excursion comes
// back. Such turns are kept as their segments and added, in their order and
// so to the same value, only when the value itself is needed; the sign is
// found without them whenever an error bound proves it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "clip/point_pool.h"
#include "driver/state.h"

namespace kav {

// What is still to be added to TurnSum, in order.
struct PendingTurns {
  // A term is a known turn (count 0) or the turns of `count` segments
  // running through points first .. first + count of xs, ys, or, with a
  // pool, of that pool's points, less the area origin ox, oy.
  struct Term {
    double turn = 0;
    std::size_t first = 0;
    std::size_t count = 0;
    const PointPool* pool = nullptr;
    std::int64_t ox = 0, oy = 0;
  };
  std::vector<Term> terms;
  std::vector<float> xs, ys;
  // For the sign: the branch-cut crossings of the segments (each a full
  // turn), their number and the sum of the known turns' sizes.
  long crossings = 0;
  std::size_t segments = 0;
  double known_size = 0;

  bool Empty() const { return terms.empty(); }
};

// TurnSum = v, with nothing pending.
void SetTurn(State& s, double v);
// TurnSum += t, after whatever is pending.
void AddTurn(State& s, double t);
// TurnSum += Turn(x1, y1, x2, y2) for a segment that keeps at least one
// point unit clear of the area on one side (and within a million units),
// added when needed. Consecutive calls along a chain of points are kept as
// one run.
void AddFarTurn(State& s, float x1, float y1, float x2, float y2);
// TurnSum += Turn(x1, y1, x2, y2) for the segment of a step that found it
// to stay outside the area (no chord): left pending with the rest while
// turns are pending, when its ends lie outside the area within reach and it
// passes the centre's row, if at all, beside the area; otherwise added
// (after what is pending) at once.
void AddSegmentTurn(State& s, float x1, float y1, float x2, float y2);
// The same for the n segments from (x0, y0) through the points xs, ys.
void AddFarRun(State& s, float x0, float y0, const float* xs, const float* ys, std::size_t n);
// The same for the segments through pool points first .. last, taken in
// the area with origin ox, oy, which keep clear of it within the same
// reach; crossings is the sum of their crossings of the cut west of the
// area centre (+1 southward to northward, as AddFarTurn counts them). The
// pool must outlive the pending turn: the remainder loop settles it first.
void AddPoolRun(State& s, const PointPool* pool, std::uint32_t first, std::uint32_t last,
                std::int64_t ox, std::int64_t oy, long crossings);
// -1, 0 or 1: the sign of TurnSum with everything pending added.
int TurnSign(State& s);
// Adds what is pending to TurnSum.
void SettleTurn(State& s);

// The value TurnSum takes when the first `terms` terms of pending (which
// may be null) are added to base, the same as adding them one by one; the
// last of them counted with last_count segments, as long as it was when
// noted (lists only grow at their end until cleared).
double TurnValue(double base, const PendingTurns* pending, std::size_t terms,
                 std::size_t last_count);

}  // namespace kav
