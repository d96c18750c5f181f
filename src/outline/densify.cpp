#include "outline/densify.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace kav {

namespace {

// Fine-grid column and row coordinates of a longitude and a latitude.
double FineColumn(float grid_div, double lon) {
  return static_cast<double>(grid_div) * lon * 24576 / 360;
}
double FineRow(float grid_div, double lat) {
  return static_cast<double>(grid_div) * lat * 16384 / 180;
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

void FineGridIndices(float grid_div, const OutlineTrace& t, ContinuationValues& c) {
  EndIndices(t.XStaPos1, c.XContPos, FineColumn(grid_div, t.XStaPos1),
             FineColumn(grid_div, c.XContPos), c.Xanf, c.Xend);
  EndIndices(t.YStaPos1, c.YContPos, FineRow(grid_div, t.YStaPos1), FineRow(grid_div, c.YContPos),
             c.Yanf, c.Yend);
}

void SegmentLine(const OutlineTrace& t, ContinuationValues& c) {
  if (c.XContPos - t.XStaPos1 != 0) {
    c.Aa = (c.YContPos - t.YStaPos1) / (c.XContPos - t.XStaPos1);
    c.Bb = t.YStaPos1 - c.Aa * t.XStaPos1;
  } else {
    c.Aa = 0;
    c.Bb = 0;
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

void SweepGrid(float grid_div, const OutlineTrace& t, ContinuationValues& c,
               ContinuationPoints& p) {
  c.jj = 0;
  c.XStep = c.Xanf > c.Xend ? -1 : 1;
  c.YStep = c.Yanf > c.Yend ? -1 : 1;
  const float columns = std::fabs(c.Xend - c.Xanf);
  const float rows = std::fabs(c.Yend - c.Yanf);
  // At least two candidate lines of the dominant direction are needed;
  // a tie goes to the columns.
  if (columns > 2 && c.XContPos != t.XStaPos1 && columns >= rows) {
    ForInnerLines(c.Xanf, c.Xend, c.XStep, [&](long long k) {
      c.jj += 1;
      c.Xtemp = static_cast<double>(k) / (static_cast<double>(grid_div) * 24576) * 360;
      p.XPunkt[c.jj] = c.Xtemp;
      p.YPunkt[c.jj] = c.Aa * c.Xtemp + c.Bb;
    });
  } else if (rows > 2 && rows > columns) {
    ForInnerLines(c.Yanf, c.Yend, c.YStep, [&](long long k) {
      c.jj += 1;
      c.Ytemp = static_cast<double>(k) / (static_cast<double>(grid_div) * 16384) * 180;
      p.YPunkt[c.jj] = c.Ytemp;
      p.XPunkt[c.jj] = c.Aa != 0 ? (c.Ytemp - c.Bb) / c.Aa : t.XStaPos1;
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
void SelectionSort(int jj, ContinuationPoints& p, GrowList<double>& key, bool smallest_first,
                   bool move_x) {
  auto before = [smallest_first](double a, double b) { return smallest_first ? a < b : a > b; };
  bool in_order = true;
  for (int k = 1; k < jj && in_order; ++k) in_order = before(key[k], key[k + 1]);
  if (in_order) return;

  using Entry = std::pair<double, int>;  // key, position
  auto selected_first = [&before](const Entry& a, const Entry& b) {
    if (before(a.first, b.first)) return true;
    if (before(b.first, a.first)) return false;
    return a.second > b.second;
  };
  std::set<Entry, decltype(selected_first)> pending(selected_first);
  for (int k = 1; k <= jj; ++k) pending.insert({key[k], k});
  for (int i = 1; i <= jj; ++i) {
    const int j = pending.begin()->second;
    pending.erase(pending.begin());
    if (j != i) {
      // Element i moves to position j.
      pending.erase({key[i], i});
      pending.insert({key[i], j});
      std::swap(p.YPunkt[i], p.YPunkt[j]);
      if (move_x) std::swap(p.XPunkt[i], p.XPunkt[j]);
    }
  }
}

}  // namespace

void OrderPoints(const OutlineTrace& t, const ContinuationValues& c, ContinuationPoints& p) {
  if (t.XStaPos1 < c.XContPos) {
    SelectionSort(c.jj, p, p.XPunkt, true, true);
  } else if (t.XStaPos1 > c.XContPos) {
    SelectionSort(c.jj, p, p.XPunkt, false, true);
  } else {
    SelectionSort(c.jj, p, p.YPunkt, t.YStaPos1 < c.YContPos, false);
  }
}

void Densify(float grid_div, const OutlineTrace& t, ContinuationValues& c, ContinuationPoints& p) {
  FineGridIndices(grid_div, t, c);
  SegmentLine(t, c);
  SweepGrid(grid_div, t, c, p);
  OrderPoints(t, c, p);
}

}  // namespace kav
