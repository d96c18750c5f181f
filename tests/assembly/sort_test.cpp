// Sorting the cell list and the area list, against the row-by-row rebuild
// with a selection sort of the columns.
#include "assembly/sort.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "assembly/reference_assembly.h"
#include "test_support.h"

namespace kav {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Fills the list from entry 1, where the sorts begin, while the vector counts from 0.
void SetCells(State& s, const Pairs& cells) {
  s.io.book.CellCount = static_cast<int>(cells.size());
  for (int j = 1; j <= s.io.book.CellCount; ++j) {
    s.io.book.CellX[j] = static_cast<std::int16_t>(cells[static_cast<std::size_t>(j - 1)].first);
    s.io.book.CellY[j] = static_cast<std::int16_t>(cells[static_cast<std::size_t>(j - 1)].second);
  }
}

// iArea counts repeated areas too; the sort lowers it when it collapses them.
void SetAreas(State& s, const Pairs& areas) {
  s.assembly.lists.iArea = static_cast<int>(areas.size());
  for (int j = 1; j <= s.assembly.lists.iArea; ++j) {
    s.assembly.lists.AreaX[j] =
        static_cast<std::int16_t>(areas[static_cast<std::size_t>(j - 1)].first);
    s.assembly.lists.AreaY[j] =
        static_cast<std::int16_t>(areas[static_cast<std::size_t>(j - 1)].second);
  }
}

Pairs Cells(State& s) {
  Pairs p;
  for (int j = 1; j <= s.io.book.CellCount; ++j)
    p.emplace_back(s.io.book.CellX[j], s.io.book.CellY[j]);
  return p;
}

// The length follows iArea as the sort left it, so comparing two results also compares how many
// areas were kept.
Pairs Areas(State& s) {
  Pairs p;
  for (int j = 1; j <= s.assembly.lists.iArea; ++j)
    p.emplace_back(s.assembly.lists.AreaX[j], s.assembly.lists.AreaY[j]);
  return p;
}

TEST(SortCells, RowsFirstThenColumns) {
  test::StateFixture f;
  // (24,208) has to come before (23,209) although its column is larger, because the row decides
  // first.
  SetCells(f.s, {{24, 208}, {23, 209}, {23, 208}});
  SortCells(f.s.io.book, f.s.assembly);
  EXPECT_EQ(Cells(f.s), (Pairs{{23, 208}, {24, 208}, {23, 209}}));
  EXPECT_EQ(f.s.assembly.header.MinCellX, 23);
  EXPECT_EQ(f.s.assembly.header.MaxCellX, 24);
  EXPECT_EQ(f.s.assembly.header.MinCellY, 208);
  EXPECT_EQ(f.s.assembly.header.MaxCellY, 209);
}

TEST(SortCells, EmptyListKeepsTheStartBounds) {
  test::StateFixture f;
  // The list is left as the fixture makes it, so the test relies on a new State having no cells.
  // Minimums above the maximums then show that no cell was seen.
  SortCells(f.s.io.book, f.s.assembly);
  EXPECT_EQ(f.s.assembly.header.MinCellX, 800);
  EXPECT_EQ(f.s.assembly.header.MinCellY, 520);
  EXPECT_EQ(f.s.assembly.header.MaxCellX, 0);
  EXPECT_EQ(f.s.assembly.header.MaxCellY, 0);
}

TEST(SortCells, SameAsRowRebuildAndSelectionSort) {
  std::mt19937 rng(11);
  for (int size : {1, 2, 17, 300, 1500}) {
    SCOPED_TRACE(size);
    // Repeats are thrown away, so the list holds each cell once. The loop can end because even the
    // small sizes choose among 768 x 6 = 4608 cells.
    std::set<std::pair<int, int>> used;
    Pairs cells;
    while (static_cast<int>(cells.size()) < size) {
      // Braces fix the order of the two draws, column first. Small sizes use only rows 0 to 5, so
      // 17 cells must share rows and the order of columns is tested too.
      std::pair<int, int> c{std::uniform_int_distribution<int>(0, 767)(rng),
                            std::uniform_int_distribution<int>(0, size < 100 ? 5 : 511)(rng)};
      if (used.insert(c).second) cells.push_back(c);
    }
    // Both sorts work in place, so each gets its own State with the same cells.
    test::StateFixture a, b;
    SetCells(a.s, cells);
    SetCells(b.s, cells);
    SortCells(a.s.io.book, a.s.assembly);
    test::ReferenceSortCells(b.s);
    EXPECT_EQ(Cells(a.s), Cells(b.s));
    EXPECT_EQ(a.s.assembly.header.MinCellX, b.s.assembly.header.MinCellX);
    EXPECT_EQ(a.s.assembly.header.MaxCellX, b.s.assembly.header.MaxCellX);
    EXPECT_EQ(a.s.assembly.header.MinCellY, b.s.assembly.header.MinCellY);
    EXPECT_EQ(a.s.assembly.header.MaxCellY, b.s.assembly.header.MaxCellY);
  }
}

TEST(SortArea, SortsAndKeepsEachAreaOnce) {
  struct Case {
    Pairs in, out;
  };
  // In the fourth case row 0 gives (0,0) and (31,0), then row 31 gives (0,31) and (31,31), and the
  // second (0,0) is gone.
  const Case cases[] = {
      {{{5, 7}, {2, 7}, {5, 7}}, {{2, 7}, {5, 7}}},
      {{{9, 3}}, {{9, 3}}},
      {{}, {}},
      {{{0, 31}, {31, 0}, {0, 0}, {31, 31}, {0, 0}}, {{0, 0}, {31, 0}, {0, 31}, {31, 31}}},
      {{{4, 4}, {4, 4}, {4, 4}}, {{4, 4}}},
  };
  for (const Case& c : cases) {
    test::StateFixture f;
    SetAreas(f.s, c.in);
    SortArea(f.s.assembly.lists);
    EXPECT_EQ(Areas(f.s), c.out);
  }
}

TEST(SortArea, SameAsRowRebuildSelectionSortAndCollapse) {
  std::mt19937 rng(5);
  // The largest size draws from 32 x 32 = 1024 areas, so its 1100 entries must contain at least 76
  // repeats and the collapse is certain to be tested.
  for (int size : {3, 40, 1100}) {
    SCOPED_TRACE(size);
    Pairs areas;
    for (int k = 0; k < size; ++k)
      areas.emplace_back(std::uniform_int_distribution<int>(0, 31)(rng),
                         std::uniform_int_distribution<int>(0, size < 100 ? 3 : 31)(rng));
    test::StateFixture a, b;
    SetAreas(a.s, areas);
    SetAreas(b.s, areas);
    SortArea(a.s.assembly.lists);
    test::ReferenceSortArea(b.s);
    EXPECT_EQ(Areas(a.s), Areas(b.s));
  }
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

// The counting order of area indices and the stable sort it stands in for
// agree, on keys within a cell's areas and on keys beyond them.
TEST(StableRowColumnOrder, EqualsAStableSortOfRowsThenColumns) {
  std::uint32_t seed = 7;
  // The unsigned product wraps around by definition, so the fixed seed gives the same keys in each
  // run.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (const int spread : {4, 32, 40}) {
    for (const int n : {0, 1, 17, 500}) {
      std::vector<int> rows(n), cols(n);
      for (int k = 0; k < n; ++k) {
        // The shift leaves 24 bits, so the cast cannot turn negative and the remainder stays
        // within 0 to spread - 1. For a spread of 40 the rows are moved to -4 to 35, while the
        // columns run from 0 to 39.
        rows[k] = static_cast<int>(next() >> 8) % spread - (spread > 32 ? 4 : 0);
        cols[k] = static_cast<int>(next() >> 8) % spread;
      }
      std::vector<std::size_t> want(n);
      // Starting from 0, 1, 2 and so on makes the stable sort keep the smaller index first among
      // equal keys: rows 1, 0, 1 with columns 2, 5, 2 give 1, 0, 2. A spread of 4 has 16 different
      // keys, so 17 entries must contain a tie.
      for (int k = 0; k < n; ++k) want[k] = k;
      std::stable_sort(want.begin(), want.end(), [&](std::size_t a, std::size_t b) {
        return rows[a] != rows[b] ? rows[a] < rows[b] : cols[a] < cols[b];
      });
      EXPECT_EQ(StableRowColumnOrder(
                    n, [&](std::size_t k) { return rows[k]; }, [&](std::size_t k) { return cols[k]; }),
                want)
          << "spread " << spread << ", " << n << " entries";
    }
  }
}

}  // namespace
}  // namespace kav
