#include "clip/turn_sum.h"

#include <cmath>
#include <numbers>

#include "clip/turn.h"

namespace kav {

namespace {

constexpr double kCentre = 127.5;
constexpr double kFullTurn = 2 * std::numbers::pi;

// Lists given up while a snapshot of the remainder guard still read them,
// taken again once it no longer does.
std::vector<std::shared_ptr<PendingTurns>>& Spares() {
  thread_local std::vector<std::shared_ptr<PendingTurns>> spares;
  return spares;
}

std::shared_ptr<PendingTurns> FreshList() {
  for (auto& spare : Spares())
    if (spare.use_count() == 1) {
      std::shared_ptr<PendingTurns> p = std::move(spare);
      spare = std::move(Spares().back());
      Spares().pop_back();
      p->terms.clear();
      p->xs.clear();
      p->ys.clear();
      p->crossings = 0;
      p->segments = 0;
      p->known_size = 0;
      return p;
    }
  return std::make_shared<PendingTurns>();
}

// The pending terms of s, made ready for appending. Appending keeps every
// term before the last as it is and only lengthens the last, so a snapshot
// that notes how many terms there were and how long the last one was
// still reads the same turns.
PendingTurns& Writable(State& s) {
  if (!s.TurnPending) s.TurnPending = FreshList();
  return *s.TurnPending;
}

void Clear(State& s) {
  if (!s.TurnPending || s.TurnPending->Empty()) return;
  if (s.TurnPending.use_count() > 1) {
    // A snapshot still reads this list.
    if (Spares().size() < 8) Spares().push_back(std::move(s.TurnPending));
    s.TurnPending = FreshList();
    return;
  }
  PendingTurns& p = *s.TurnPending;
  p.terms.clear();
  p.xs.clear();
  p.ys.clear();
  p.crossings = 0;
  p.segments = 0;
  p.known_size = 0;
}

bool Upper(float y) { return static_cast<double>(y) - kCentre >= 0; }

// A segment that passes the centre's row west of the centre crosses the cut
// where the arc tangent jumps from pi to -pi: its turn is the difference of
// its tangents and one full turn, +1 for a segment going from the southern
// side to the northern one. The segments taken here pass that row, if at
// all, well beside the area, so the test cannot go wrong by rounding.
long CutCrossing(float x1, float y1, float x2, float y2) {
  if (Upper(y1) == Upper(y2)) return 0;
  const double x =
      x1 + (kCentre - y1) * (static_cast<double>(x2) - x1) / (static_cast<double>(y2) - y1);
  if (x >= kCentre) return 0;
  return Upper(y1) ? 1 : -1;
}

// A pool point of a pool run in the area the run was traced in.
float PoolX(const PendingTurns::Term& t, std::size_t i) {
  return static_cast<float>(t.pool->X(static_cast<std::uint32_t>(i)) - t.ox);
}
float PoolY(const PendingTurns::Term& t, std::size_t i) {
  return static_cast<float>(t.pool->Y(static_cast<std::uint32_t>(i)) - t.oy);
}

// The arc tangent of a point as Turn takes it.
double Angle(float x, float y) { return std::atan2(y - kCentre, x - kCentre); }

}  // namespace

void SetTurn(State& s, double v) {
  Clear(s);
  s.TurnSum = v;
}

void AddTurn(State& s, double t) {
  if (!s.TurnPending || s.TurnPending->Empty()) {
    s.TurnSum += t;
    return;
  }
  PendingTurns& p = Writable(s);
  p.terms.push_back({t, 0, 0});
  p.known_size += std::fabs(t);
}

void AddSegmentTurn(State& s, float x1, float y1, float x2, float y2) {
  if (s.TurnPending && !s.TurnPending->Empty()) {
    const float reach = 1 << 20;
    const bool within = std::fabs(x1) <= reach && std::fabs(y1) <= reach &&
                        std::fabs(x2) <= reach && std::fabs(y2) <= reach;
    const bool outside = (x1 < 0 || x1 > 255 || y1 < 0 || y1 > 255) &&
                         (x2 < 0 || x2 > 255 || y2 < 0 || y2 > 255);
    bool beside = true;
    if (within && Upper(y1) != Upper(y2)) {
      const double x = x1 + (kCentre - y1) * (static_cast<double>(x2) - x1) /
                                (static_cast<double>(y2) - y1);
      beside = x < -0.5 || x > 255.5;
    }
    if (within && outside && beside) {
      AddFarTurn(s, x1, y1, x2, y2);
      return;
    }
  }
  AddTurn(s, Turn(x1, y1, x2, y2));
}

void AddFarTurn(State& s, float x1, float y1, float x2, float y2) {
  PendingTurns& p = Writable(s);
  const bool chained = !p.terms.empty() && p.terms.back().count > 0 && !p.terms.back().pool &&
                       p.xs.back() == x1 && p.ys.back() == y1;
  if (!chained) {
    p.terms.push_back({0, p.xs.size(), 0});
    p.xs.push_back(x1);
    p.ys.push_back(y1);
  }
  p.xs.push_back(x2);
  p.ys.push_back(y2);
  ++p.terms.back().count;
  ++p.segments;
  p.crossings += CutCrossing(x1, y1, x2, y2);
}

void AddFarRun(State& s, float x0, float y0, const float* xs, const float* ys, std::size_t n) {
  if (n == 0) return;
  PendingTurns& p = Writable(s);
  const bool chained = !p.terms.empty() && p.terms.back().count > 0 && !p.terms.back().pool &&
                       p.xs.back() == x0 && p.ys.back() == y0;
  if (!chained) {
    p.terms.push_back({0, p.xs.size(), 0});
    p.xs.push_back(x0);
    p.ys.push_back(y0);
  }
  const std::size_t at = p.xs.size();
  p.xs.resize(at + n);
  p.ys.resize(at + n);
  long crossings = 0;
  float px = x0, py = y0;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = xs[i], y = ys[i];
    p.xs[at + i] = x;
    p.ys[at + i] = y;
    crossings += CutCrossing(px, py, x, y);
    px = x;
    py = y;
  }
  p.terms.back().count += n;
  p.segments += n;
  p.crossings += crossings;
}

void AddPoolRun(State& s, const PointPool* pool, std::uint32_t first, std::uint32_t last,
                std::int64_t ox, std::int64_t oy, long crossings) {
  if (last <= first) return;
  PendingTurns& p = Writable(s);
  p.segments += last - first;
  p.crossings += crossings;
  if (!p.terms.empty()) {
    PendingTurns::Term& back = p.terms.back();
    if (back.pool == pool && back.count > 0 && back.ox == ox && back.oy == oy &&
        back.first + back.count == first) {
      back.count += last - first;
      return;
    }
  }
  PendingTurns::Term t;
  t.first = first;
  t.count = last - first;
  t.pool = pool;
  t.ox = ox;
  t.oy = oy;
  p.terms.push_back(t);
}

double TurnValue(double base, const PendingTurns* pending, std::size_t terms,
                 std::size_t last_count) {
  if (!pending) return base;
  double sum = base;
  for (std::size_t k = 0; k < terms && k < pending->terms.size(); ++k) {
    PendingTurns::Term t = pending->terms[k];
    if (k + 1 == terms && t.count > 0) t.count = last_count;
    if (t.count == 0) {
      sum += t.turn;
      continue;
    }
    if (t.pool) {
      for (std::size_t i = t.first; i < t.first + t.count; ++i)
        sum += Turn(PoolX(t, i), PoolY(t, i), PoolX(t, i + 1), PoolY(t, i + 1));
      continue;
    }
    for (std::size_t i = t.first; i < t.first + t.count; ++i)
      sum += Turn(pending->xs[i], pending->ys[i], pending->xs[i + 1], pending->ys[i + 1]);
  }
  return sum;
}

void SettleTurn(State& s) {
  if (!s.TurnPending || s.TurnPending->Empty()) return;
  const PendingTurns& p = *s.TurnPending;
  const double v = TurnValue(s.TurnSum, &p, p.terms.size(), p.terms.back().count);
  SetTurn(s, v);
}

int TurnSign(State& s) {
  if (s.TurnPending && !s.TurnPending->Empty()) {
    const PendingTurns& p = *s.TurnPending;
    // Each pending segment turns by less than pi less a ten-thousandth, so
    // its computed turn is the difference of its tangents, plus a full turn
    // where it crosses the cut, within a few units in the last place; along
    // a chain of segments the tangents cancel but for its ends. The
    // estimate and the sum built term by term then differ by less than the
    // bound below.
    double estimate = s.TurnSum + kFullTurn * static_cast<double>(p.crossings);
    std::size_t runs = 0;
    bool open = false;
    float start_x = 0, start_y = 0, end_x = 0, end_y = 0;
    auto close = [&] {
      if (open) estimate += Angle(end_x, end_y) - Angle(start_x, start_y);
      open = false;
    };
    for (const PendingTurns::Term& t : p.terms) {
      if (t.count == 0) {
        close();
        estimate += t.turn;
        continue;
      }
      const float fx = t.pool ? PoolX(t, t.first) : p.xs[t.first];
      const float fy = t.pool ? PoolY(t, t.first) : p.ys[t.first];
      if (!open || fx != end_x || fy != end_y) {
        close();
        open = true;
        start_x = fx;
        start_y = fy;
        ++runs;
      }
      end_x = t.pool ? PoolX(t, t.first + t.count) : p.xs[t.first + t.count];
      end_y = t.pool ? PoolY(t, t.first + t.count) : p.ys[t.first + t.count];
    }
    close();
    const double size = std::fabs(s.TurnSum) + p.known_size +
                        std::numbers::pi * static_cast<double>(p.segments) +
                        kFullTurn * std::fabs(static_cast<double>(p.crossings));
    const double steps = static_cast<double>(p.segments + p.terms.size() + 2 * runs + 4);
    const double bound = 1e-14 * static_cast<double>(p.segments + runs + 1) + 4e-16 * steps * size;
    if (std::fabs(estimate) > bound) return estimate > 0 ? 1 : -1;
    SettleTurn(s);
  }
  return s.TurnSum > 0 ? 1 : s.TurnSum < 0 ? -1 : 0;
}

}  // namespace kav
