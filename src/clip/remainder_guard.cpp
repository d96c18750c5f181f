#include "clip/remainder_guard.h"

#include <utility>

namespace kav {

void RemainderGuard::PassStart::Take(const State& s) {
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
  rest_x.resize(s.iStu3);
  rest_y.resize(s.iStu3);
  for (int k = 1; k <= s.iStu3; ++k) {
    rest_x[k - 1] = s.RestX.Get(k);
    rest_y[k - 1] = s.RestY.Get(k);
  }
}

RemainderGuard::RemainderGuard(const State& s)
    : max_passes_(kPassesAtLeast + kPassesPerPoint * s.iStu3) {}

const char* RemainderGuard::BeforePass(const State& s) {
  now_.Take(s);
  if (passes_ > 0 && now_ == last_) return "no progress";
  if (++passes_ > max_passes_) return "too many passes";
  std::swap(last_, now_);
  return nullptr;
}

}  // namespace kav
