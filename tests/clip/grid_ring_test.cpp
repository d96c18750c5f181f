// An outline on the global grid cut into its parts in the areas it
// reaches, and the areas it encloses without reaching them.
#include "clip/grid_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <unordered_set>

namespace kav {
namespace {

constexpr std::int64_t U = kAreaUnits;

GridRing Reversed(GridRing r) {
  std::reverse(r.begin(), r.end());
  return r;
}

// Twice the area of every area's part, by (column, row).
std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> PartAreas(const GridRing& ring) {
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> by;
  for (const AreaPart& p : PartsInAreas(CutAtAreaBorders(ring), nullptr)) {
    for (const GridPt& q : p.points) {
      EXPECT_TRUE(q.x >= 0 && q.x <= U && q.y >= 0 && q.y <= U) << q.x << "," << q.y;
    }
    EXPECT_EQ(by.count({p.col, p.row}), 0u) << "one part per area";
    by[{p.col, p.row}] = DoubleArea(p.points);
  }
  return by;
}

TEST(FloorDiv, RoundsDownOnBothSidesOfZero) {
  for (const std::int64_t b : {std::int64_t{1}, std::int64_t{2}, std::int64_t{7}, U, 2 * U})
    for (std::int64_t a = -3 * b - 2; a <= 3 * b + 2; ++a)
      EXPECT_EQ(FloorDiv(a, b), static_cast<std::int64_t>(std::floor(static_cast<double>(a) / b)))
          << a << " / " << b;
}

TEST(CutAtAreaBorders, PutsAPointOnEveryBorderLineAnEdgeCrosses) {
  // From (100, 100) to (600, 350): x = 255 at y = 177.5 (rounds up to 178),
  // y = 255 at x = 410, x = 510 at y = 305.
  EXPECT_EQ(CutAtAreaBorders({{100, 100}, {600, 350}}),
            (GridRing{{100, 100}, {255, 178}, {410, 255}, {510, 305}, {600, 350}, {510, 305},
                      {410, 255}, {255, 178}}));
  // Through a corner: one point there.
  EXPECT_EQ(CutAtAreaBorders({{200, 200}, {300, 300}, {200, 300}}),
            (GridRing{{200, 200}, {255, 255}, {300, 300}, {255, 300}, {200, 300}, {200, 255}}));
  // Points already on a line and repeated points add nothing.
  EXPECT_EQ(CutAtAreaBorders({{255, 10}, {255, 10}, {300, 10}, {255, 20}, {255, 10}}),
            (GridRing{{255, 10}, {300, 10}, {255, 20}}));
}

struct ShapeCase {
  const char* name;
  GridRing ring;
  // Twice the area of the outline's part in each area it covers.
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> want;
};

std::vector<ShapeCase> Shapes() {
  const std::int64_t full = 2 * U * U;
  std::vector<ShapeCase> cases;
  // Three by three areas with a notch 100 wide that reaches from the north
  // border into the middle area: a pocket on one border, whose area's part
  // is the square less the pocket.
  cases.push_back({"PocketFromTheNorth",
                   {{0, 0}, {300, 0}, {300, 400}, {400, 400}, {400, 0}, {765, 0}, {765, 765}, {0, 765}},
                   {{{0, 0}, full}, {{1, 0}, full - 2 * 100 * U}, {{2, 0}, full},
                    {{0, 1}, full}, {{1, 1}, full - 2 * 100 * 145}, {{2, 1}, full},
                    {{0, 2}, full}, {{1, 2}, full}, {{2, 2}, full}}});
  // The same pocket entering the middle area from the west.
  cases.push_back({"PocketFromTheWest",
                   {{0, 0}, {765, 0}, {765, 765}, {0, 765}, {0, 400}, {400, 400}, {400, 300}, {0, 300}},
                   {{{0, 0}, full}, {{1, 0}, full}, {{2, 0}, full},
                    {{0, 1}, full - 2 * 100 * U}, {{1, 1}, full - 2 * 100 * 145}, {{2, 1}, full},
                    {{0, 2}, full}, {{1, 2}, full}, {{2, 2}, full}}});
  // A long edge cutting the corner of area (0, 0) between two vertices
  // outside it: the triangle (0, 0), (200, 0), (0, 200) in that area.
  cases.push_back({"ChordAcrossACorner",
                   {{-100, 300}, {300, -100}, {-100, -100}},
                   {{{0, 0}, 2 * 20000}, {{-1, -1}, 2 * 10000}, {{0, -1}, 47975}, {{1, -1}, 2025},
                    {{-1, 0}, 47975}, {{-1, 1}, 2025}}});
  // A strip between two shores across the area (1, 0) from north to south.
  cases.push_back({"StripBetweenTwoShores",
                   {{300, -100}, {400, -100}, {400, 355}, {300, 355}},
                   {{{1, -1}, 2 * 100 * 100}, {{1, 0}, 2 * 100 * U}, {{1, 1}, 2 * 100 * 100}}});
  // A corner sliver: the outline cuts off 10 by 10 of the corner of (1, 1).
  cases.push_back({"CornerSliver",
                   {{245, 245}, {265, 245}, {265, 265}, {245, 265}},
                   {{{0, 0}, 2 * 100}, {{1, 0}, 2 * 100}, {{1, 1}, 2 * 100}, {{0, 1}, 2 * 100}}});
  // A rectangle whose sides lie on area borders: every area it covers is
  // only touched along its border, and each gets its full square.
  cases.push_back({"SidesOnBorderLines",
                   {{0, 0}, {510, 0}, {510, 255}, {0, 255}},
                   {{{0, 0}, full}, {{1, 0}, full}}});
  return cases;
}

class PartsInAreasTest : public testing::TestWithParam<ShapeCase> {};

// In both senses, every area gets exactly the outline's part, and no area
// the outline only touches from outside gets a part.
TEST_P(PartsInAreasTest, EveryAreaGetsExactlyTheOutlinesPart) {
  const ShapeCase& c = GetParam();
  for (const bool reverse : {false, true}) {
    const GridRing ring = reverse ? Reversed(c.ring) : c.ring;
    const auto got = PartAreas(ring);
    // The magnitudes, signed by the sense the ring goes round.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> want;
    for (const auto& [area, a] : c.want) want[area] = DoubleArea(ring) < 0 ? -a : a;
    EXPECT_EQ(got, want) << c.name << (reverse ? " reversed" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PartsInAreasTest, testing::ValuesIn(Shapes()),
                         [](const auto& info) { return std::string(info.param.name); });

// A ragged star of many areas: the parts and the full squares of the
// enclosed areas add up to the outline's own area, each part on the
// outline's side.
TEST(PartsInAreas, PartsAndFillsAddUpToTheOutline) {
  GridRing star;
  const int n = 700;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    const double r = 2500 + 900 * std::sin(7 * a) + 400 * std::sin(23 * a + 1) + (k % 3) * 40;
    star.push_back({static_cast<std::int64_t>(std::floor(20000 + r * std::cos(a))),
                    static_cast<std::int64_t>(std::floor(30000 + r * std::sin(a)))});
  }
  for (const bool reverse : {false, true}) {
    const GridRing ring = reverse ? Reversed(star) : star;
    const GridRing cut = CutAtAreaBorders(ring);
    std::unordered_set<std::uint64_t> touched;
    const std::vector<AreaPart> parts = PartsInAreas(cut, &touched);
    const std::int64_t total = DoubleArea(cut);
    std::int64_t sum = 0;
    for (const AreaPart& p : parts) {
      const std::int64_t a = DoubleArea(p.points);
      EXPECT_TRUE((a > 0) == (total > 0)) << p.col << "," << p.row;
      sum += a;
    }
    const auto filled = EnclosedUntouchedAreas(cut, touched, 1000000, nullptr);
    EXPECT_GT(filled.size(), 100u);
    sum += static_cast<std::int64_t>(filled.size()) * 2 * U * U * (total > 0 ? 1 : -1);
    EXPECT_EQ(sum, total);
  }
}

// The ragged star of many areas made in ranges of columns: the ranges'
// parts one after the other, and the areas they touch, are those of
// PartsInAreas, however many ranges.
TEST(PartsInColumns, RangesOfColumnsGiveThePartsOfTheWholeRing) {
  GridRing star;
  for (int k = 0; k < 900; ++k) {
    const double a = 2 * std::numbers::pi * k / 900;
    const double r = 2500 + 900 * std::sin(7 * a) + 400 * std::sin(23 * a + 1);
    star.push_back({static_cast<std::int64_t>(std::floor(20000 + r * std::cos(a))),
                    static_cast<std::int64_t>(std::floor(30000 + r * std::sin(a)))});
  }
  const GridRing cut = CutAtAreaBorders(star);
  std::unordered_set<std::uint64_t> touched;
  const std::vector<AreaPart> whole = PartsInAreas(cut, &touched);
  const RingColumns columns = ColumnsOf(cut);
  for (const std::size_t n : {1u, 2u, 3u, 7u, 50u, 100000u}) {
    const std::vector<ColumnRange> ranges = SplitColumns(columns, n);
    EXPECT_LE(ranges.size(), n + 1);
    std::vector<AreaPart> parts;
    std::unordered_set<std::uint64_t> touched_by_ranges;
    std::size_t next = 0;
    for (const ColumnRange& range : ranges) {
      EXPECT_EQ(range.from, next);
      EXPECT_LT(range.from, range.to);
      next = range.to;
      for (AreaPart& p : PartsInColumns(cut, columns, range, &touched_by_ranges))
        parts.push_back(std::move(p));
    }
    EXPECT_EQ(next, columns.points.size());
    ASSERT_EQ(parts.size(), whole.size()) << n << " ranges";
    for (std::size_t k = 0; k < parts.size(); ++k) {
      EXPECT_EQ(parts[k].col, whole[k].col);
      EXPECT_EQ(parts[k].row, whole[k].row);
      EXPECT_EQ(parts[k].first, whole[k].first);
      EXPECT_EQ(parts[k].points, whole[k].points) << n << " ranges, part " << k;
    }
    EXPECT_EQ(touched_by_ranges, touched) << n << " ranges";
  }
}

// Rings whose columns take each way of making their parts.
std::vector<std::pair<const char*, GridRing>> RowCases() {
  std::vector<std::pair<const char*, GridRing>> cases;
  // Vertices on border lines and in corners, edges along border lines.
  cases.push_back(
      {"OnBorderLines",
       {{255, 10}, {510, 10}, {510, 255}, {765, 255}, {765, 510}, {400, 510}, {255, 300}}});
  cases.push_back({"ThroughCorners", {{100, 100}, {410, 410}, {600, 410}, {510, 255}, {255, 0}}});
  // Three columns wide and 200 rows tall: the middle column holds points
  // only at the top and bottom, a span too wide for a slot per row.
  cases.push_back({"FarRowsOnly", {{100, 100}, {700, 100}, {700, 51100}, {100, 51100}}});
  // 30 rows tall: slots, and joins that pass many rows.
  cases.push_back({"LongJoins", {{100, 100}, {700, 100}, {700, 7700}, {100, 7700}}});
  // In one column only, straight and zigzag.
  cases.push_back({"OneColumn", {{300, 100}, {400, 100}, {400, 3000}, {300, 3000}}});
  GridRing zigzag{{300, 0}};
  for (int k = 0; k < 60; ++k) zigzag.push_back({k % 2 ? 310 : 500, 40 + 120 * k});
  zigzag.push_back({300, 7400});
  cases.push_back({"OneColumnZigzag", zigzag});
  // Columns of one row, one of them left and entered again twice.
  cases.push_back({"OneRow", {{100, 100}, {1000, 100}, {1000, 200}, {100, 200}}});
  cases.push_back({"OneRowWithJoins",
                   {{100, 50},
                    {700, 50},
                    {700, 100},
                    {400, 100},
                    {400, 150},
                    {700, 150},
                    {700, 200},
                    {100, 200}}});
  // Touching the areas around it from outside along borders and a corner.
  cases.push_back({"TouchingFromOutside", {{255, 255}, {510, 255}, {510, 510}, {255, 510}}});
  cases.push_back({"CornerOnly", {{100, 100}, {255, 100}, {255, 255}, {100, 200}}});
  // Jagged rings with many vertices on border lines.
  unsigned seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::int64_t>((seed >> 8) % static_cast<unsigned>(n));
  };
  for (int ring = 0; ring < 3; ++ring) {
    GridRing jagged;
    for (int k = 0; k < 400; ++k) {
      const double a = 2 * std::numbers::pi * k / 400;
      std::int64_t x = static_cast<std::int64_t>(std::floor(5000 + 3000 * std::cos(a))) + next(300);
      std::int64_t y = static_cast<std::int64_t>(std::floor(5000 + 3000 * std::sin(a))) + next(300);
      if (next(3) == 0) x = x / U * U;
      if (next(3) == 0) y = y / U * U;
      jagged.push_back({x, y});
    }
    cases.push_back({"Jagged", jagged});
  }
  return cases;
}

// A part's record is written without stripping it: its points lie in the
// square, none equals the one before it and the last is not the first.
TEST(PartsInAreas, PartsAreAsStrippingLeavesThem) {
  std::vector<std::pair<std::string, GridRing>> rings;
  for (const auto& [name, ring] : RowCases()) rings.emplace_back(name, ring);
  for (const ShapeCase& c : Shapes()) rings.emplace_back(c.name, c.ring);
  for (const auto& [name, ring] : rings) {
    for (const bool reverse : {false, true}) {
      const GridRing cut = CutAtAreaBorders(reverse ? Reversed(ring) : ring);
      for (const PartsWay way : {PartsWay::kFastest, PartsWay::kGeneral}) {
        for (const AreaPart& p : PartsInAreas(cut, nullptr, way)) {
          ASSERT_GE(p.points.size(), 3u) << name;
          for (std::size_t k = 0; k < p.points.size(); ++k) {
            const GridPt a = p.points[k], b = p.points[(k + 1) % p.points.size()];
            EXPECT_TRUE(a.x >= 0 && a.x <= 255 && a.y >= 0 && a.y <= 255) << name << " point " << k;
            EXPECT_FALSE(a == b) << name << " point " << k;
          }
        }
      }
    }
  }
}

// The points of a ring by column: every point under each column whose
// closed span holds it (two on a border line), in ring order, the columns
// ascending and each with its first entry; counted over a narrow span,
// sorted over one much wider than the points are many.
TEST(ColumnsOf, ListsEveryPointUnderEachColumnItLiesIn) {
  const std::vector<std::pair<const char*, GridRing>> cases{
      {"Narrow", {{10, 10}, {3 * U, 20}, {3 * U + 7, 2 * U}, {-U, 40}, {-U - 1, 5}}},
      {"Wide", {{0, 0}, {400 * U + 9, 3}, {5, 7}, {-300 * U, 1}, {2 * U, 2}}},
      {"OnePoint", {{-7, 3}}},
  };
  for (const auto& [name, ring] : cases) {
    std::map<std::int64_t, std::vector<std::uint32_t>> want;
    for (std::uint32_t i = 0; i < ring.size(); ++i) {
      const std::int64_t k = FloorDiv(ring[i].x, U);
      if (ring[i].x == k * U) want[k - 1].push_back(i);
      want[k].push_back(i);
    }
    const RingColumns got = ColumnsOf(ring);
    ASSERT_EQ(got.columns.size(), want.size()) << name;
    std::size_t c = 0, entry = 0;
    for (const auto& [col, points] : want) {
      EXPECT_EQ(got.columns[c].col, col) << name;
      EXPECT_EQ(got.columns[c].from, entry) << name;
      for (const std::uint32_t i : points) {
        ASSERT_LT(entry, got.points.size()) << name;
        EXPECT_EQ(got.points[entry++], i) << name << " column " << col;
      }
      ++c;
    }
    EXPECT_EQ(entry, got.points.size()) << name;
  }
  EXPECT_TRUE(ColumnsOf({}).points.empty());
  EXPECT_TRUE(ColumnsOf({}).columns.empty());
}

// Finding a column's rows by slots and copying a column of one row give
// the parts and touched areas that sorting and clamping give.
TEST(PartsInAreas, TheFastWaysGiveWhatTheGeneralWayGives) {
  for (const auto& [name, ring] : RowCases()) {
    for (const bool reverse : {false, true}) {
      const GridRing cut = CutAtAreaBorders(reverse ? Reversed(ring) : ring);
      std::unordered_set<std::uint64_t> fast_touched, general_touched;
      const std::vector<AreaPart> fast = PartsInAreas(cut, &fast_touched);
      const std::vector<AreaPart> general = PartsInAreas(cut, &general_touched, PartsWay::kGeneral);
      ASSERT_EQ(fast.size(), general.size()) << name;
      EXPECT_FALSE(fast.empty()) << name;
      for (std::size_t k = 0; k < fast.size(); ++k) {
        EXPECT_EQ(fast[k].col, general[k].col) << name << " part " << k;
        EXPECT_EQ(fast[k].row, general[k].row) << name << " part " << k;
        EXPECT_EQ(fast[k].first, general[k].first) << name << " part " << k;
        EXPECT_EQ(fast[k].points, general[k].points) << name << " part " << k;
      }
      EXPECT_EQ(fast_touched, general_touched) << name;
    }
  }
}

// The touched areas as a sorted list with a slot per column tell the
// same as a hashed set, looked up by slot or by search, added whole or in
// ranges of columns.
TEST(TouchedAreas, TellWhatTheHashedSetTells) {
  std::vector<std::pair<const char*, std::vector<std::pair<std::int64_t, std::int64_t>>>> lists{
      {"Neighbours", {{3, 1}, {3, 2}, {3, 7}, {4, 0}, {5, 2}, {5, 3}}},
      {"GapColumns", {{-2, -5}, {-2, 4}, {1, 0}, {9, 9}}},
      {"WideSpan", {{0, 0}, {0, 3}, {500, 1}, {100000, -7}, {100000, 2}}},
      {"OneArea", {{7, 7}}},
      {"None", {}}};
  for (const auto& [name, areas] : lists) {
    std::set<std::pair<std::int64_t, std::int64_t>> want(areas.begin(), areas.end());
    TouchedAreas whole, halves, second;
    for (std::size_t k = 0; k < areas.size(); ++k) {
      whole.Add(areas[k].first, areas[k].second);
      // A column stays in one half.
      (areas[k].first < areas[areas.size() / 2].first ? halves : second)
          .Add(areas[k].first, areas[k].second);
    }
    halves.Append(second);
    whole.Index();
    halves.Index();
    std::set<std::int64_t> cols{-1, 0, 1, 100001};
    std::set<std::int64_t> rows{-1, 0, 1};
    for (const auto& [c, r] : areas) {
      for (const std::int64_t d : {-1, 0, 1}) {
        cols.insert(c + d);
        rows.insert(r + d);
      }
    }
    for (const std::int64_t c : cols)
      for (const std::int64_t r : rows) {
        EXPECT_EQ(whole.Has(c, r), want.count({c, r}) == 1) << name << " " << c << "," << r;
        EXPECT_EQ(halves.Has(c, r), want.count({c, r}) == 1) << name << " " << c << "," << r;
      }
  }
}

// The parts and filled runs of a ring with the touched areas in a list are
// those with a hashed set.
TEST(PartsInColumns, TouchedAreasInAListGiveWhatTheSetGives) {
  std::vector<std::pair<const char*, GridRing>> cases = RowCases();
  // The rectangle of 6 x 3 areas, whose inner areas are filled.
  cases.push_back({"Rectangle", {{100, 100}, {1600, 100}, {1600, 900}, {100, 900}}});
  for (const auto& [name, ring] : cases) {
    const GridRing cut = CutAtAreaBorders(ring);
    std::unordered_set<std::uint64_t> set;
    const std::vector<AreaPart> with_set = PartsInAreas(cut, &set);
    const RingColumns columns = ColumnsOf(cut);
    for (const std::size_t n : {1u, 3u}) {
      TouchedAreas list;
      std::vector<AreaPart> with_list;
      for (const ColumnRange& range : SplitColumns(columns, n)) {
        TouchedAreas of_range;
        for (AreaPart& p : PartsInColumns(cut, columns, range, &of_range))
          with_list.push_back(std::move(p));
        list.Append(of_range);
      }
      list.Index();
      ASSERT_EQ(with_list.size(), with_set.size()) << name;
      for (std::size_t k = 0; k < with_set.size(); ++k) {
        EXPECT_EQ(with_list[k].col, with_set[k].col) << name << " part " << k;
        EXPECT_EQ(with_list[k].row, with_set[k].row) << name << " part " << k;
        EXPECT_EQ(with_list[k].first, with_set[k].first) << name << " part " << k;
        EXPECT_EQ(with_list[k].points, with_set[k].points) << name << " part " << k;
      }
      for (const std::uint64_t key : set)
        EXPECT_TRUE(list.Has(static_cast<std::int32_t>(key & 0xffffffffu),
                             static_cast<std::int32_t>(key >> 32)))
            << name;
      bool capped_set = true, capped_list = true;
      const std::vector<FilledRun> runs_set = EnclosedUntouchedRuns(cut, set, 1000, &capped_set);
      const std::vector<FilledRun> runs_list = EnclosedUntouchedRuns(cut, list, 1000, &capped_list);
      ASSERT_EQ(runs_list.size(), runs_set.size()) << name;
      for (std::size_t k = 0; k < runs_set.size(); ++k) {
        EXPECT_EQ(runs_list[k].row, runs_set[k].row) << name;
        EXPECT_EQ(runs_list[k].col_begin, runs_set[k].col_begin) << name;
        EXPECT_EQ(runs_list[k].col_end, runs_set[k].col_end) << name;
      }
      EXPECT_EQ(capped_list, capped_set) << name;
    }
  }
}

// Room kept from ring to ring, and its copy, make the parts that fresh
// room makes, also with the rings of the parts before given back to it,
// whose old points must not show.
TEST(PartsInColumns, RoomKeptFromRingToRingMakesThePartsFreshRoomMakes) {
  PartsRoom room;
  for (const int pass : {0, 1}) {
    for (const auto& [name, ring] : RowCases()) {
      const GridRing cut = CutAtAreaBorders(ring);
      const RingColumns columns = ColumnsOf(cut);
      TouchedAreas fresh_touched, kept_touched;
      const std::vector<AreaPart> fresh =
          PartsInColumns(cut, columns, {0, columns.points.size()}, &fresh_touched);
      PartsRoom copy = room;
      PartsRoom& use = pass == 0 ? room : copy;
      std::vector<AreaPart> kept =
          PartsInColumns(cut, columns, {0, columns.points.size()}, &kept_touched, &use);
      ASSERT_EQ(kept.size(), fresh.size()) << name;
      for (std::size_t k = 0; k < fresh.size(); ++k) {
        EXPECT_EQ(kept[k].col, fresh[k].col) << name << " part " << k;
        EXPECT_EQ(kept[k].row, fresh[k].row) << name << " part " << k;
        EXPECT_EQ(kept[k].first, fresh[k].first) << name << " part " << k;
        EXPECT_EQ(kept[k].points, fresh[k].points) << name << " part " << k;
      }
      fresh_touched.Index();
      kept_touched.Index();
      for (const AreaPart& p : fresh) EXPECT_TRUE(kept_touched.Has(p.col, p.row)) << name;
      use.GiveBack(kept);
      EXPECT_TRUE(kept.empty()) << name;
    }
  }
}

// Two fingers of land reaching into area (1, 0) from the west: one part,
// whose walk back along the west border runs over the walk between the
// fingers. The part touches itself there and still covers just the fingers.
TEST(PartsInAreas, ACoastEnteringTwiceGivesOnePartTouchingItselfOnTheBorder) {
  const GridRing fingers{{100, 10},  {400, 10},  {400, 50},  {200, 50},
                         {200, 100}, {400, 100}, {400, 150}, {100, 150}};
  std::vector<AreaPart> in_area;
  for (AreaPart& p : PartsInAreas(CutAtAreaBorders(fingers), nullptr))
    if (p.col == 1 && p.row == 0) in_area.push_back(std::move(p));
  ASSERT_EQ(in_area.size(), 1u);
  const GridRing& part = in_area[0].points;
  EXPECT_EQ(DoubleArea(part), 2 * 145 * (40 + 50));
  // The stretches along x = 0, as (from y, to y).
  std::vector<std::pair<std::int64_t, std::int64_t>> on_border;
  for (std::size_t k = 0; k < part.size(); ++k) {
    const GridPt a = part[k], b = part[(k + 1) % part.size()];
    if (a.x == 0 && b.x == 0) on_border.push_back({a.y, b.y});
  }
  EXPECT_EQ(on_border, (std::vector<std::pair<std::int64_t, std::int64_t>>{{50, 100}, {150, 10}}));
}

// An area given in area units, placed on the grid.
GridRing InAreaUnits(std::initializer_list<std::pair<double, double>> pts) {
  GridRing r;
  for (auto [x, y] : pts)
    r.push_back({static_cast<std::int64_t>(std::floor(x * U)),
                 static_cast<std::int64_t>(std::floor(y * U))});
  return r;
}

std::vector<std::pair<std::int64_t, std::int64_t>> Enclosed(const GridRing& ring, long cap = 100000,
                                                            bool* capped = nullptr) {
  const GridRing cut = CutAtAreaBorders(ring);
  std::unordered_set<std::uint64_t> touched;
  PartsInAreas(cut, &touched);
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (const FilledArea& a : EnclosedUntouchedAreas(cut, touched, cap, capped))
    out.push_back({a.col, a.row});
  return out;
}

std::vector<std::pair<std::int64_t, std::int64_t>> Grid(long c0, long c1, long r0, long r1) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (long r = r0; r <= r1; ++r)
    for (long c = c0; c <= c1; ++c) out.push_back({c, r});
  return out;
}

TEST(EnclosedUntouchedAreas, RectangleGetsItsInnerAreasByRowThenColumn) {
  // 6 x 3 areas, borders through the middle of the outer areas.
  const GridRing o =
      InAreaUnits({{12010.5, 6020.5}, {12016.5, 6020.5}, {12016.5, 6023.5}, {12010.5, 6023.5}});
  EXPECT_EQ(Enclosed(o), Grid(12011, 12015, 6021, 6022));
  EXPECT_EQ(Enclosed(Reversed(o)), Grid(12011, 12015, 6021, 6022));
}

TEST(EnclosedUntouchedAreas, AreasTouchedAlongTheirBorderAreLeftToTheParts) {
  const GridRing o = InAreaUnits({{100, 200}, {105, 200}, {105, 204}, {100, 204}});
  EXPECT_EQ(Enclosed(o), Grid(101, 103, 201, 202));
  // The areas along the sides get their full square as parts.
  const auto parts = PartAreas(o);
  EXPECT_EQ(parts.size(), 20u - 6u);
  for (const auto& [area, a] : parts) EXPECT_EQ(std::abs(a), 2 * U * U) << area.first;
}

TEST(EnclosedUntouchedAreas, SmallOutlinesAndLinesEncloseNothing) {
  EXPECT_TRUE(Enclosed(InAreaUnits({{100.2, 200.2}, {100.8, 200.2}, {100.5, 200.8}})).empty());
  EXPECT_TRUE(Enclosed(InAreaUnits({{100.5, 200.5}, {102.5, 200.5}, {101.5, 201.7}})).empty());
  EXPECT_TRUE(Enclosed(InAreaUnits({{100, 200}, {110, 210}})).empty());
}

TEST(EnclosedUntouchedAreas, StopsAtTheCap) {
  const GridRing o = InAreaUnits({{0.5, 0.5}, {100.5, 0.5}, {100.5, 100.5}, {0.5, 100.5}});
  bool capped = false;
  EXPECT_EQ(Enclosed(o, 50, &capped).size(), 50u);
  EXPECT_TRUE(capped);
  EXPECT_EQ(Enclosed(o, 100000, &capped).size(), 99u * 99u);
  EXPECT_FALSE(capped);
}

TEST(EnclosedUntouchedAreas, LargeOutlineIsFast) {
  const GridRing o = InAreaUnits({{0.5, 0.5}, {300.5, 0.5}, {300.5, 300.5}, {0.5, 300.5}});
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(Enclosed(o, 1000000).size(), 299u * 299u);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 1.0);
}

// How often the ring winds round the centre of area (col, row), counted
// exactly on twice the coordinates, where the centre is whole.
int CentreWinding(const GridRing& ring, std::int64_t col, std::int64_t row) {
  const std::int64_t cx = 2 * U * col + U, cy = 2 * U * row + U;
  int winding = 0;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const GridPt a = ring[k], b = ring[(k + 1) % ring.size()];
    const std::int64_t ax = 2 * a.x, ay = 2 * a.y, bx = 2 * b.x, by = 2 * b.y;
    // No point lies on a centre line: the y are whole, the centre's half.
    if ((ay < cy) == (by < cy)) continue;
    const std::int64_t side = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (by > ay && side < 0) ++winding;
    if (by < ay && side > 0) --winding;
  }
  return winding;
}

// The filled areas are the untouched ones whose centre the ring winds
// round, also where the ring's points lie right beside the centre lines,
// on either side, so that nearly every edge crosses one or ends next to
// one; with short edges and with long ones, whose crossings lie far from
// the neighbouring edges'.
TEST(EnclosedUntouchedRuns, AreTheUntouchedAreasTheRingWindsRound) {
  for (const int n : {400, 61, 23}) {
    for (const bool reverse : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (reverse ? " points, reversed" : " points"));
      GridRing ring;
      for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        const double r = 9 * U + 3 * U * std::sin(5 * a) + 0.8 * U * std::sin(17 * a);
        const auto y = static_cast<std::int64_t>(std::floor(40 * U + r * std::sin(a)));
        // The whole value beside the nearest centre line, below or above it.
        const std::int64_t line = FloorDiv(y, U) * U + U / 2;
        ring.push_back({static_cast<std::int64_t>(std::floor(60 * U + r * std::cos(a))),
                        k % 3 == 0 ? line : line + 1});
      }
      if (reverse) ring = Reversed(ring);
      const GridRing cut = CutAtAreaBorders(ring);
      std::unordered_set<std::uint64_t> touched;
      PartsInAreas(cut, &touched);
      bool capped = true;
      std::set<std::pair<std::int64_t, std::int64_t>> got;
      for (const FilledRun& run : EnclosedUntouchedRuns(cut, touched, 1000000, &capped))
        for (std::int64_t c = run.col_begin; c < run.col_end; ++c) got.insert({c, run.row});
      EXPECT_FALSE(capped);
      std::set<std::pair<std::int64_t, std::int64_t>> want;
      for (std::int64_t row = 25; row < 55; ++row)
        for (std::int64_t col = 45; col < 75; ++col)
          if (touched.count(AreaKey(col, row)) == 0 && CentreWinding(ring, col, row) != 0)
            want.insert({col, row});
      EXPECT_GT(want.size(), 100u);
      EXPECT_EQ(got, want);
    }
  }
}

TEST(EnclosedUntouchedRuns, AreTheEnclosedAreasWithTheirNeighboursJoined) {
  // 10 x 6 areas with a notch two areas wide reaching down from the north
  // side into the middle: the rows the notch reaches hold two runs.
  const GridRing o = InAreaUnits({{100.5, 200.5}, {104.5, 200.5}, {104.5, 203.5}, {106.5, 203.5},
                                  {106.5, 200.5}, {110.5, 200.5}, {110.5, 206.5}, {100.5, 206.5}});
  const GridRing cut = CutAtAreaBorders(o);
  std::unordered_set<std::uint64_t> touched;
  PartsInAreas(cut, &touched);
  for (const long cap : {100000L, 7L}) {
    bool capped = false;
    const std::vector<FilledRun> runs = EnclosedUntouchedRuns(cut, touched, cap, &capped);
    std::vector<std::pair<std::int64_t, std::int64_t>> areas;
    int split_rows = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      EXPECT_LT(runs[k].col_begin, runs[k].col_end);
      if (k > 0 && runs[k - 1].row == runs[k].row) {
        EXPECT_GT(runs[k].col_begin, runs[k - 1].col_end) << "neighbours not joined";
        ++split_rows;
      }
      for (std::int64_t c = runs[k].col_begin; c < runs[k].col_end; ++c)
        areas.push_back({c, runs[k].row});
    }
    bool capped_areas = false;
    EXPECT_EQ(areas, Enclosed(o, cap, &capped_areas)) << cap;
    EXPECT_EQ(capped, capped_areas);
    EXPECT_EQ(capped, cap == 7);
    if (cap > 7) {
      EXPECT_EQ(split_rows, 3);  // rows 201 to 203, beside the notch
    }
  }
}

TEST(DropBorderRuns, DropsRunsAlongTheBorderAndKeepsTheRest) {
  const GridBox box{0, 0, U, U};
  // Along the north border there and back, then into the area.
  EXPECT_EQ(DropBorderRuns({{0, 0}, {100, 0}, {50, 0}, {200, 0}, {200, 100}, {100, 100}}, box),
            (GridRing{{0, 0}, {200, 0}, {200, 100}, {100, 100}}));
  // A spike out and back inside the area goes; its stem is dropped with it.
  EXPECT_EQ(DropBorderRuns({{10, 10}, {50, 10}, {50, 90}, {50, 40}, {90, 40}, {90, 100}}, box),
            (GridRing{{10, 10}, {50, 10}, {50, 40}, {90, 40}, {90, 100}}));
  // Collinear points inside the area on their way stay.
  EXPECT_EQ(DropBorderRuns({{10, 10}, {20, 10}, {30, 10}, {30, 30}}, box),
            (GridRing{{10, 10}, {20, 10}, {30, 10}, {30, 30}}));
  // Nothing but border: nothing left.
  EXPECT_TRUE(DropBorderRuns({{0, 0}, {U, 0}, {0, 0}, {0, U}, {0, 0}}, box).empty());
  // Across the junction of the last point and the first.
  EXPECT_EQ(DropBorderRuns({{100, 0}, {100, 100}, {0, 100}, {0, 0}, {50, 0}}, box),
            (GridRing{{100, 0}, {100, 100}, {0, 100}, {0, 0}}));
}

TEST(SplitToLimit, PiecesStayWithinTheLimitAndCoverTheRing) {
  // A comb of 600 teeth along the west border.
  GridRing comb{{0, 0}};
  for (int k = 0; k < 600; ++k) comb.push_back({k % 2 ? 30 : 60, 1 + k * 254 / 600});
  comb.push_back({0, U});
  const GridBox box{0, 0, U, U};
  const std::vector<GridRing> pieces = SplitToLimit(comb, box, 317);
  ASSERT_GE(pieces.size(), 2u);
  std::int64_t sum = 0;
  for (const GridRing& p : pieces) {
    EXPECT_LE(p.size(), 317u);
    sum += DoubleArea(p);
  }
  EXPECT_EQ(sum, DoubleArea(comb));
  EXPECT_EQ(SplitToLimit(comb, box, 1000).size(), 1u);
}

}  // namespace
}  // namespace kav
