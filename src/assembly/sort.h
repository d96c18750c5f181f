// Sorting the cell list and the area list of one cell.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "assembly/assembly_parts.h"
#include "lwm/cell_book.h"
#include "lwm/grid_units.h"

namespace kav {

// Orders CellX/CellY(1..CellCount) by row, then column (north to south,
// west to east) and finds the bounds MinCellX .. MaxCellY.
void SortCells(CellBook& book, AssemblyWork& s);
// Orders AreaX/AreaY(1..iArea) by area row, then area column, and keeps
// each area once.
void SortArea(AssemblyLists& s);

// The positions 0..n-1 in the stable order of (row(k), col(k)): by
// counting when every row and column is an area index of a cell (0..31),
// else by a stable sort.
template <typename Row, typename Col>
std::vector<std::size_t> StableRowColumnOrder(std::size_t n, Row row, Col col) {
  constexpr int kSide = kAreasPerCellSide;
  std::vector<std::size_t> order(n);
  bool small = true;
  for (std::size_t k = 0; k < n && small; ++k)
    small = row(k) >= 0 && row(k) < kSide && col(k) >= 0 && col(k) < kSide;
  if (!small) {
    for (std::size_t k = 0; k < n; ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (row(a) != row(b)) return row(a) < row(b);
      return col(a) < col(b);
    });
    return order;
  }
  std::size_t start[kSide * kSide + 1] = {};
  for (std::size_t k = 0; k < n; ++k) ++start[row(k) * kSide + col(k) + 1];
  for (int key = 1; key <= kSide * kSide; ++key) start[key] += start[key - 1];
  for (std::size_t k = 0; k < n; ++k) order[start[row(k) * kSide + col(k)]++] = k;
  return order;
}

}  // namespace kav
