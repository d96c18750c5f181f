#include "assembly/sort.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace kav {

namespace {

// Smallest column and row of an empty list: beyond every real cell, so that
// the first entry sets them (and the header of a run without cells shows
// these values).
constexpr float kNoCellMin = 800, kNoRowMin = 520;

// Sorts entries 1..n of (xs, ys) by y, then x, copying them to the scratch
// lists first. Entries with equal y and x are indistinguishable, so the
// result is the one a row-by-row rebuild followed by a selection sort of
// each row's columns gives, in n log n steps.
void SortByRowThenColumn(GrowList<std::int16_t>& xs, GrowList<std::int16_t>& ys,
                         GrowList<std::int16_t>& work_x, GrowList<std::int16_t>& work_y, int n) {
  std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 1);
  for (int j = 1; j <= n; ++j) {
    work_x[j] = xs[j];
    work_y[j] = ys[j];
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (work_y[a] != work_y[b]) return work_y[a] < work_y[b];
    return work_x[a] < work_x[b];
  });
  for (int j = 1; j <= n; ++j) {
    xs[j] = work_x[order[static_cast<std::size_t>(j - 1)]];
    ys[j] = work_y[order[static_cast<std::size_t>(j - 1)]];
  }
}

}  // namespace

void SortCells(CellBook& book, AssemblyWork& s) {
  s.header.MinCellX = kNoCellMin;
  s.header.MinCellY = kNoRowMin;
  s.header.MaxCellX = 0;
  s.header.MaxCellY = 0;
  for (int j = 1; j <= book.CellCount; ++j) {
    s.header.MinCellX = std::min<float>(s.header.MinCellX, book.CellX[j]);
    s.header.MaxCellX = std::max<float>(s.header.MaxCellX, book.CellX[j]);
    s.header.MinCellY = std::min<float>(s.header.MinCellY, book.CellY[j]);
    s.header.MaxCellY = std::max<float>(s.header.MaxCellY, book.CellY[j]);
  }
  SortByRowThenColumn(book.CellX, book.CellY, s.lists.WorkX, s.lists.WorkY, book.CellCount);
}

void SortArea(AssemblyLists& s) {
  const int n = std::max(s.iArea, 0);
  std::int16_t* xs = s.AreaX.Reach(n);
  std::int16_t* ys = s.AreaY.Reach(n);
  std::int16_t* wx = s.WorkX.Reach(n);
  std::int16_t* wy = s.WorkY.Reach(n);
  for (int j = 1; j <= n; ++j) {
    wx[j] = xs[j];
    wy[j] = ys[j];
  }
  const std::vector<std::size_t> order = StableRowColumnOrder(
      static_cast<std::size_t>(n), [&](std::size_t k) { return wy[k + 1]; },
      [&](std::size_t k) { return wx[k + 1]; });
  for (int j = 1; j <= n; ++j) {
    xs[j] = wx[order[static_cast<std::size_t>(j - 1)] + 1];
    ys[j] = wy[order[static_cast<std::size_t>(j - 1)] + 1];
  }
  int kept = 0;
  for (int j = 1; j <= s.iArea; ++j) {
    if (kept > 0 && s.AreaX[j] == s.AreaX[kept] && s.AreaY[j] == s.AreaY[kept]) continue;
    ++kept;
    s.AreaX[kept] = s.AreaX[j];
    s.AreaY[kept] = s.AreaY[j];
  }
  s.iArea = kept;
}

}  // namespace kav
