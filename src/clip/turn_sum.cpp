#include "clip/turn_sum.h"

#include <cmath>
#include <numbers>

#include "clip/turn.h"

namespace kav {

namespace {

constexpr double kCentre = 127.5;
constexpr double kFullTurn = 2 * std::numbers::pi;

// The pending terms of s, made ready for appending: a list that a snapshot
// of the remainder guard still shares is left to it, and s goes on with a
// copy of it.
PendingTurns& Writable(State& s) {
  if (!s.TurnPending)
    s.TurnPending = std::make_shared<PendingTurns>();
  else if (s.TurnPending.use_count() > 1)
    s.TurnPending = std::make_shared<PendingTurns>(*s.TurnPending);
  return *s.TurnPending;
}

void Clear(State& s) {
  if (!s.TurnPending) return;
  if (s.TurnPending.use_count() > 1) {
    s.TurnPending.reset();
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

void AddFarTurn(State& s, float x1, float y1, float x2, float y2) {
  PendingTurns& p = Writable(s);
  const bool chained = !p.terms.empty() && p.terms.back().count > 0 && p.xs.back() == x1 &&
                       p.ys.back() == y1;
  if (!chained) {
    p.terms.push_back({0, p.xs.size(), 0});
    p.xs.push_back(x1);
    p.ys.push_back(y1);
  }
  p.xs.push_back(x2);
  p.ys.push_back(y2);
  ++p.terms.back().count;
  ++p.segments;
  // A segment west of the area that passes the centre's row crosses the
  // cut where the arc tangent jumps from pi to -pi: its turn is the
  // difference of the two tangents and one full turn.
  if (x1 <= -1 && x2 <= -1 && Upper(y1) != Upper(y2)) p.crossings += Upper(y1) ? 1 : -1;
}

void AddFarRun(State& s, float x0, float y0, const float* xs, const float* ys, std::size_t n) {
  if (n == 0) return;
  PendingTurns& p = Writable(s);
  const bool chained = !p.terms.empty() && p.terms.back().count > 0 && p.xs.back() == x0 &&
                       p.ys.back() == y0;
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
    if (px <= -1 && x <= -1 && Upper(py) != Upper(y)) crossings += Upper(py) ? 1 : -1;
    px = x;
    py = y;
  }
  p.terms.back().count += n;
  p.segments += n;
  p.crossings += crossings;
}

double TurnValue(double base, const PendingTurns* pending, std::size_t terms) {
  if (!pending) return base;
  double sum = base;
  for (std::size_t k = 0; k < terms && k < pending->terms.size(); ++k) {
    const PendingTurns::Term& t = pending->terms[k];
    if (t.count == 0) {
      sum += t.turn;
      continue;
    }
    for (std::size_t i = t.first; i < t.first + t.count; ++i)
      sum += Turn(pending->xs[i], pending->ys[i], pending->xs[i + 1], pending->ys[i + 1]);
  }
  return sum;
}

void SettleTurn(State& s) {
  if (!s.TurnPending || s.TurnPending->Empty()) return;
  const double v = TurnValue(s.TurnSum, s.TurnPending.get(), s.TurnPending->terms.size());
  SetTurn(s, v);
}

int TurnSign(State& s) {
  if (s.TurnPending && !s.TurnPending->Empty()) {
    const PendingTurns& p = *s.TurnPending;
    // Each far segment turns by less than pi less a ten-thousandth, so its
    // computed turn is the difference of its tangents, plus a full turn
    // where it crosses the cut, within a few units in the last place; along
    // a run the tangents cancel but for the ends. The estimate and the sum
    // built term by term then differ by less than the bound below.
    double estimate = s.TurnSum + kFullTurn * static_cast<double>(p.crossings);
    std::size_t runs = 0;
    for (const PendingTurns::Term& t : p.terms) {
      if (t.count == 0) {
        estimate += t.turn;
      } else {
        estimate += Angle(p.xs[t.first + t.count], p.ys[t.first + t.count]) -
                    Angle(p.xs[t.first], p.ys[t.first]);
        ++runs;
      }
    }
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
