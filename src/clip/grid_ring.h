// An outline as a closed ring of whole points on the global grid, and its
// exact parts in the areas it reaches.
//
// Global point units: x eastward from 180 W, y southward from the North
// Pole, 255 units to an area side, so that area k spans 255k to 255k + 255
// and the border line 255k belongs to both areas beside it.
//
// The ring is cut at every area border line it crosses; then every edge
// lies in one closed area square. An area's part is the ring clamped onto
// the area's square: what lies beyond a border slides along that border.
// This keeps, at every point inside the square, how often the ring winds
// round it, so the part covers exactly the outline's interior in the area
// (up to placing the cut points on whole units), whatever shape the coast
// has there: pockets, strips between shores and corner slivers alike. Runs
// of border points that only go back and forth are dropped, so that what
// is left is the coast inside the area joined by walks along its border.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lwm/grid_units.h"

namespace kav {

struct GridPt {
  std::int64_t x = 0, y = 0;
  bool operator==(const GridPt&) const = default;
};
using GridRing = std::vector<GridPt>;

// floor(a / b) for b > 0: a negative a is moved so that dividing it
// towards zero rounds down, which takes one division and no remainder.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return (a >= 0 ? a : a - (b - 1)) / b;
}

// The key of an area by its global column and row.
inline std::uint64_t AreaKey(std::int64_t col, std::int64_t row) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
         static_cast<std::uint32_t>(col);
}

// The ring with a point wherever an edge crosses a border line x = 255k or
// y = 255m, rounded to the nearest whole unit (halves up); repeated points
// and the closing repetition of the first point dropped.
GridRing CutAtAreaBorders(const GridRing& ring);
// The same for the ring of points (xs[k], ys[k]).
GridRing CutAtAreaBorders(const std::vector<std::int64_t>& xs, const std::vector<std::int64_t>& ys);

// The part of a cut ring in one area, in point units of that area (0..255).
struct AreaPart {
  std::int64_t col = 0, row = 0;
  // Position in the cut ring of the first point that lies in the area:
  // the areas are written in the order in which the ring reaches them.
  std::size_t first = 0;
  GridRing points;
};

// The parts of every area whose closed square holds a point of the cut
// ring, parts of no area (the ring only touches the area from outside)
// left out; *touched receives the keys of all those areas.
//
// Precondition: cut comes from CutAtAreaBorders, so every edge lies in one
// closed area square.
//
// What a part guarantees, for a simple ring (one that does not cross
// itself, as an outline is):
// - it winds the same way as the ring: the clamping keeps the winding
//   number, which is 0 or that of the ring everywhere, so its DoubleArea
//   has the ring's sign;
// - a part that covers nothing has zero area, so such parts are dropped
//   by that test;
// - it lies in 0..255 on both axes and has no runs of border points that
//   only go back and forth.
// What it does not guarantee: that it is simple. Where the coast enters
// the area more than once, the walks along the border that join its
// stretches may run over one another, so the part touches itself along
// the border (never inside the square).
// For a ring that crosses itself the winding number may be +1 in one
// place and -1 in another of the same area; a part may then have zero
// area and still cover something, and be dropped.
//
// How the parts of a column are made: kFastest finds its rows by a slot for
// every row where they are few enough, copies a column of one row without
// clamping and drops back-and-forth as the rows' rings are made; kGeneral
// sorts the rows, clamps every edge and runs DropBorderRuns on each ring
// made, for tests that compare the two ways.
enum class PartsWay { kFastest, kGeneral };
std::vector<AreaPart> PartsInAreas(const GridRing& cut, std::unordered_set<std::uint64_t>* touched,
                                   PartsWay way = PartsWay::kFastest);

// The same in pieces that can be made side by side: the points of the cut
// ring by the columns they lie in, split into ranges of whole columns of
// about equal points. The parts of the ranges, one after the other, are
// those of PartsInAreas, and so are the keys of the areas they touch.
struct RingColumns {
  // Positions in the ring, column by column.
  std::vector<std::uint32_t> points;
  // The columns that hold points, in order, each with its first entry of
  // points; a column's entries end where the next one's begin.
  struct Column {
    std::int64_t col = 0;
    std::uint32_t from = 0;
  };
  std::vector<Column> columns;
};
struct ColumnRange {
  std::size_t from = 0, to = 0;  // entries of RingColumns::points
};
RingColumns ColumnsOf(const GridRing& cut);
// At most about `ranges` ranges, in column order.
std::vector<ColumnRange> SplitColumns(const RingColumns& columns, std::size_t ranges);
std::vector<AreaPart> PartsInColumns(const GridRing& cut, const RingColumns& columns,
                                     ColumnRange range, std::unordered_set<std::uint64_t>* touched,
                                     PartsWay way = PartsWay::kFastest);

// The areas that the points of a cut ring reach, as PartsInColumns finds
// them: by column, then row. A sorted list in place of a hashed set, and a
// slot for each column to look them up by.
class TouchedAreas {
 public:
  // Adds area (col, row), which comes after those added so far in column,
  // then row order.
  void Add(std::int64_t col, std::int64_t row);
  // Those of more, whose columns all come after these.
  void Append(const TouchedAreas& more);
  // Makes room for cols more columns.
  void Reserve(std::size_t cols);
  // Readies Has; called after the last Add or Append.
  void Index();
  bool Has(std::int64_t col, std::int64_t row) const;

 private:
  std::vector<std::pair<std::int64_t, std::uint32_t>> cols_;  // (column, its first row in rows_)
  std::vector<std::int64_t> rows_;
  std::int64_t first_col_ = 0;
  // For column first_col_ + c, its rows from start_[c] to start_[c + 1];
  // empty where the columns are searched in cols_.
  std::vector<std::uint32_t> start_;
};
// Room that making parts works in, kept from call to call so that it
// grows once: a run cuts thousands of outlines of a few points in each of
// some 30 areas, and growing the room afresh for each costs more than the
// clamping. One thread uses it at a time; a copy starts empty.
class PartsRoom {
 public:
  PartsRoom();
  ~PartsRoom();
  PartsRoom(const PartsRoom&);
  PartsRoom& operator=(const PartsRoom&);
  struct Work;  // grid_ring.cpp
  Work& work() { return *work_; }
  // Trades rooms with other.
  void Swap(PartsRoom& other) { work_.swap(other.work_); }
  // Takes the rings of parts made in this room (or anywhere) back once
  // their records are written, so that the next parts are made in them
  // without asking for memory; parts is left empty.
  void GiveBack(std::vector<AreaPart>& parts);
  static constexpr std::size_t kMostSpareRings = 4096;
  static constexpr std::size_t kLargestSpareRing = 4096;

 private:
  std::unique_ptr<Work> work_;
};
// The same as PartsInColumns above, the touched areas added to *touched,
// working in *room when given.
std::vector<AreaPart> PartsInColumns(const GridRing& cut, const RingColumns& columns,
                                     ColumnRange range, TouchedAreas* touched,
                                     PartsRoom* room = nullptr);

// Areas that no point of the cut ring reaches and whose centre the ring
// winds round: they lie wholly inside the outline. By row, then column;
// at most max_areas of them, *capped telling whether there were more.
// These are exactly the areas PartsInAreas leaves untouched: no edge of the
// cut ring enters their square, so the winding number is the same all over
// it and the centre stands for the whole square. Precondition as there;
// touched is what PartsInAreas gave for the same ring.
struct FilledArea {
  std::int64_t col = 0, row = 0;
};
std::vector<FilledArea> EnclosedUntouchedAreas(const GridRing& cut,
                                               const std::unordered_set<std::uint64_t>& touched,
                                               long max_areas, bool* capped);
// The same areas as runs of neighbours in a row, columns col_begin to
// col_end - 1, in the same order: a few per row however wide the outline.
struct FilledRun {
  std::int64_t row = 0, col_begin = 0, col_end = 0;
};
std::vector<FilledRun> EnclosedUntouchedRuns(const GridRing& cut,
                                             const std::unordered_set<std::uint64_t>& touched,
                                             long max_areas, bool* capped);
// The same, with whether a point of the ring reaches area (col, row) told
// by touched.
using TouchedArea = std::function<bool(std::int64_t col, std::int64_t row)>;
std::vector<FilledRun> EnclosedUntouchedRuns(const GridRing& cut, const TouchedArea& touched,
                                             long max_areas, bool* capped);
// The same with touched from PartsInColumns, indexed.
std::vector<FilledRun> EnclosedUntouchedRuns(const GridRing& cut, const TouchedAreas& touched,
                                             long max_areas, bool* capped);

// A box of point units, borders included.
struct GridBox {
  std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Drops repeated points, points on a border line of the box between two
// neighbours on the same border line, and the tips of spikes that go out
// and back along one line: back-and-forth encloses nothing, so the winding
// number stays what it was everywhere off the dropped stretches. Fewer
// than three points left give an empty ring.
GridRing DropBorderRuns(const GridRing& ring, const GridBox& box);

// Twice the signed area of the ring.
std::int64_t DoubleArea(const GridRing& ring);

// The ring, lying in box, as pieces of at most max_points points that
// together cover what it covers: the box halved again and again where a
// piece has more. Each piece is the ring cut at the halving line with one
// side kept, so the guarantees of a part above hold for a piece too; a
// piece may exceed max_points only where the box cannot be halved further.
std::vector<GridRing> SplitToLimit(const GridRing& ring, const GridBox& box,
                                   std::size_t max_points);

}  // namespace kav
