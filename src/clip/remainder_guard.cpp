/*
 * Snapshots the state each pass starts from and compares it with the previous snapshot, so that a
 * repeated start or a spent pass budget ends the loop. BeforePass fills now_, tests it against
 * last_, then swaps them. The turn is kept as a shared pending list plus its extent, and summed
 * only when all else matches.
 */
#include "clip/remainder_guard.h"

#include <algorithm>
#include <utility>

#include "clip/turn_sum.h"

namespace kav {

void PassFields::TakeFields(const State& s) {
  area_x = s.CelAreaX;
  area_y = s.CelAreaY;
  cell_x = s.XCell;
  cell_y = s.YCell;
  outside = s.Outside;
  corner_set = s.CornerSet;
  out_x = s.XCelOut;
  out_y = s.YCelOut;
  corner_x = s.XCelIn2;
  corner_y = s.YCelIn2;
  turn = s.TurnSum;
  turn_pending = s.TurnPending;
  // The shared list may still grow, so these two counts fix the part this snapshot covers.
  turn_terms = s.TurnPending ? s.TurnPending->terms.size() : 0;
  turn_last = turn_terms > 0 ? s.TurnPending->terms.back().count : 0;
}

bool PassFields::SameFields(const PassFields& o) const {
  return area_x == o.area_x && area_y == o.area_y && cell_x == o.cell_x && cell_y == o.cell_y &&
         outside == o.outside && corner_set == o.corner_set && out_x == o.out_x &&
         out_y == o.out_y && corner_x == o.corner_x && corner_y == o.corner_y;
}

bool PassFields::SameTurn(const PassFields& o) const {
  return TurnValue(turn, turn_pending.get(), turn_terms, turn_last) ==
         TurnValue(o.turn, o.turn_pending.get(), o.turn_terms, o.turn_last);
}

void RemainderGuard::PassStart::Take(const State& s) {
  TakeFields(s);
  // Elements never stored read as 0, as Get gives them.
  const std::size_t stored = std::min<std::size_t>(s.RestX.Capacity(), s.RestY.Capacity());
  const std::size_t n = s.iStu3 > 0 ? static_cast<std::size_t>(s.iStu3) : 0;
  // Points start at index 1: capacity 8 holds 7, so with n = 10 the last three stay 0.
  const std::size_t have = stored > 1 ? std::min(n, stored - 1) : 0;
  const float* xs = s.RestX.Data();
  const float* ys = s.RestY.Data();
  rest_x.assign(n, 0.0f);
  rest_y.assign(n, 0.0f);
  if (have > 0) {
    std::copy(xs + 1, xs + 1 + have, rest_x.begin());
    std::copy(ys + 1, ys + 1 + have, rest_y.begin());
  }
}

bool RemainderGuard::PassStart::Same(const PassStart& o) const {
  return SameFields(o) && rest_x == o.rest_x && rest_y == o.rest_y && SameTurn(o);
}

// Starting with 100 points allows 4096 + 6400 = 10496 passes.
RemainderGuard::RemainderGuard(const State& s)
    : max_passes_(kPassesAtLeast + kPassesPerPoint * s.iStu3) {}

const char* RemainderGuard::BeforePass(const State& s) {
  now_.Take(s);
  // Before the first pass last_ holds only defaults, so it is not compared.
  if (passes_ > 0 && now_.Same(last_)) return "no progress";
  if (++passes_ > max_passes_) return "too many passes";
  std::swap(last_, now_);
  return nullptr;
}

}  // namespace kav
