#include "outline/densify.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace kav {

namespace {

// Fine-grid column and row coordinates of a longitude and a latitude.
double FineColumn(const State& s, double lon) {
  return static_cast<double>(s.GridDiv) * lon * 24576 / 360;
}
double FineRow(const State& s, double lat) {
  return static_cast<double>(s.GridDiv) * lat * 16384 / 180;
}

// Indices at the two ends of a segment: the end the segment leaves rounds
// to the nearest line, the end it reaches rounds down, so only lines
// strictly between floor(low + 0.5) and floor(high) become candidates.
void EndIndices(double from, double to, double u_from, double u_to, float& anf, float& end) {
  if (from < to) {
    anf = static_cast<float>(std::floor(u_from + 0.5));
    end = static_cast<float>(std::floor(u_to));
  } else if (from > to) {
    anf = static_cast<float>(std::floor(u_from));
    end = static_cast<float>(std::floor(u_to + 0.5));
  } else {
    anf = end = static_cast<float>(std::floor(u_from));
  }
}

void FineGridIndices(State& s) {
  EndIndices(s.XStaPos1, s.XContPos, FineColumn(s, s.XStaPos1), FineColumn(s, s.XContPos), s.Xanf,
             s.Xend);
  EndIndices(s.YStaPos1, s.YContPos, FineRow(s, s.YStaPos1), FineRow(s, s.YContPos), s.Yanf,
             s.Yend);
}

void SegmentLine(State& s) {
  if (s.XContPos - s.XStaPos1 != 0) {
    s.Aa = (s.YContPos - s.YStaPos1) / (s.XContPos - s.XStaPos1);
    s.Bb = s.YStaPos1 - s.Aa * s.XStaPos1;
  } else {
    s.Aa = 0;
    s.Bb = 0;
  }
}

// The grid lines strictly inside anf..end, from anf towards end.
template <typename Visit>
void ForInnerLines(float anf, float end, float step, Visit visit) {
  const long long first = static_cast<long long>(anf + step);
  const long long last = static_cast<long long>(end - step);
  const long long st = static_cast<long long>(step);
  for (long long k = first; st > 0 ? k <= last : k >= last; k += st) visit(k);
}

void SweepGrid(State& s) {
  s.jj = 0;
  s.XStep = s.Xanf > s.Xend ? -1 : 1;
  s.YStep = s.Yanf > s.Yend ? -1 : 1;
  const float columns = std::fabs(s.Xend - s.Xanf);
  const float rows = std::fabs(s.Yend - s.Yanf);
  // At least two candidate lines of the dominant direction are needed;
  // a tie goes to the columns.
  if (columns > 2 && s.XContPos != s.XStaPos1 && columns >= rows) {
    ForInnerLines(s.Xanf, s.Xend, s.XStep, [&](long long k) {
      s.jj += 1;
      s.Xtemp = static_cast<double>(k) / (static_cast<double>(s.GridDiv) * 24576) * 360;
      s.XPunkt[s.jj] = s.Xtemp;
      s.YPunkt[s.jj] = s.Aa * s.Xtemp + s.Bb;
    });
  } else if (rows > 2 && rows > columns) {
    ForInnerLines(s.Yanf, s.Yend, s.YStep, [&](long long k) {
      s.jj += 1;
      s.Ytemp = static_cast<double>(k) / (static_cast<double>(s.GridDiv) * 16384) * 180;
      s.YPunkt[s.jj] = s.Ytemp;
      s.XPunkt[s.jj] = s.Aa != 0 ? (s.Ytemp - s.Bb) / s.Aa : s.XStaPos1;
    });
  }
}

// Selection sort of elements 1..jj by key, smallest (or largest) first: for
// each position i the element j >= i with the extreme key, the later one on
// equal keys, is exchanged with element i. Keys already strictly in order,
// the usual case, leave every element in place. Otherwise the elements not
// yet placed are kept in a set ordered like the selection, so that each
// step finds its element without scanning the rest: the same exchanges in
// n log n steps, which matters for long segments whose row-sweep
// longitudes jitter in their last bits.
void SelectionSort(State& s, GrowList<double>& key, bool smallest_first, bool move_x) {
  auto before = [smallest_first](double a, double b) { return smallest_first ? a < b : a > b; };
  bool in_order = true;
  for (int k = 1; k < s.jj && in_order; ++k) in_order = before(key[k], key[k + 1]);
  if (in_order) return;

  using Entry = std::pair<double, int>;  // key, position
  auto selected_first = [&before](const Entry& a, const Entry& b) {
    if (before(a.first, b.first)) return true;
    if (before(b.first, a.first)) return false;
    return a.second > b.second;
  };
  std::set<Entry, decltype(selected_first)> pending(selected_first);
  for (int k = 1; k <= s.jj; ++k) pending.insert({key[k], k});
  for (int i = 1; i <= s.jj; ++i) {
    const int j = pending.begin()->second;
    pending.erase(pending.begin());
    if (j != i) {
      // Element i moves to position j.
      pending.erase({key[i], i});
      pending.insert({key[i], j});
      std::swap(s.YPunkt[i], s.YPunkt[j]);
      if (move_x) std::swap(s.XPunkt[i], s.XPunkt[j]);
    }
  }
}

}  // namespace

void OrderPoints(State& s) {
  if (s.XStaPos1 < s.XContPos) {
    SelectionSort(s, s.XPunkt, true, true);
  } else if (s.XStaPos1 > s.XContPos) {
    SelectionSort(s, s.XPunkt, false, true);
  } else {
    SelectionSort(s, s.YPunkt, s.YStaPos1 < s.YContPos, false);
  }
}

void Densify(State& s) {
  FineGridIndices(s);
  SegmentLine(s);
  SweepGrid(s);
  OrderPoints(s);
}

}  // namespace kav
