#include "clip/grid_ring.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

namespace kav {

namespace {

// num / den rounded to the nearest whole number, halves up; den > 0.
std::int64_t RoundDiv(std::int64_t num, std::int64_t den) {
  return FloorDiv(2 * num + den, 2 * den);
}

// How far a coordinate moves along an edge when the other one has moved t
// of its run: t * span / run, rounded as RoundDiv rounds; run != 0.
std::int64_t ShareOf(std::int64_t t, std::int64_t span, std::int64_t run) {
  return run > 0 ? RoundDiv(t * span, run) : RoundDiv(-t * span, -run);
}

// The areas (columns or rows) whose closed span holds coordinate v: two
// when v lies on a border line.
int AreasOf(std::int64_t v, std::int64_t out[2]) {
  const std::int64_t k = FloorDiv(v, kAreaUnits);
  if (v == k * kAreaUnits) {
    out[0] = k - 1;
    out[1] = k;
    return 2;
  }
  out[0] = k;
  return 1;
}

// AreasOf for coordinates that come one after another, most of them
// strictly inside the same area as the one before: those are told by two
// comparisons instead of a division.
class AreasInTurn {
 public:
  int Of(std::int64_t v, std::int64_t out[2]) {
    if (Same(v)) {
      out[0] = area_;
      return 1;
    }
    const int n = AreasOf(v, out);
    // A coordinate on a border line leaves no area to compare with.
    area_ = out[0];
    inside_ = n == 1;
    return n;
  }
  // Whether v lies strictly inside the area of the coordinate before.
  bool Same(std::int64_t v) const {
    return inside_ && v > area_ * kAreaUnits && v < area_ * kAreaUnits + kAreaUnits;
  }

 private:
  bool inside_ = false;
  std::int64_t area_ = 0;
};

// The border lines a coordinate passes strictly between from and to, in
// travel order, with the crossing's position along the edge as a fraction
// num / den (den > 0).
class LineCrossings {
 public:
  LineCrossings(std::int64_t from, std::int64_t to) : from_(from), to_(to) {
    if (to > from) {
      next_ = FloorDiv(from, kAreaUnits) + 1;
      last_ = FloorDiv(to - 1, kAreaUnits);
      step_ = 1;
    } else if (to < from) {
      next_ = FloorDiv(from - 1, kAreaUnits);
      last_ = FloorDiv(to, kAreaUnits) + 1;
      step_ = -1;
    }
  }
  bool Done() const { return step_ == 0 || (step_ > 0 ? next_ > last_ : next_ < last_); }
  std::int64_t Line() const { return next_ * kAreaUnits; }
  std::int64_t Num() const { return step_ * (Line() - from_); }
  std::int64_t Den() const { return step_ * (to_ - from_); }
  void Next() { next_ += step_; }

 private:
  std::int64_t from_, to_;
  std::int64_t next_ = 0, last_ = 0;
  std::int64_t step_ = 0;
};

void PushPoint(GridRing& ring, GridPt p) {
  if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
}

void DropClosingRepeats(GridRing& ring) {
  while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
}

// Appends the edge a -> b without a, with a point at every border line it
// crosses.
void CutEdge(GridPt a, GridPt b, GridRing& out) {
  LineCrossings xs(a.x, b.x), ys(a.y, b.y);
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  while (!xs.Done() || !ys.Done()) {
    bool take_x = ys.Done();
    if (!xs.Done() && !ys.Done()) {
      // Equal fractions meet at a corner; both give the same point.
      take_x = xs.Num() * ys.Den() <= ys.Num() * xs.Den();
    }
    if (take_x) {
      const std::int64_t x = xs.Line();
      PushPoint(out, {x, a.y + ShareOf(x - a.x, dy, dx)});
      xs.Next();
    } else {
      const std::int64_t y = ys.Line();
      PushPoint(out, {a.x + ShareOf(y - a.y, dx, dy), y});
      ys.Next();
    }
  }
  PushPoint(out, b);
}

// b between a and c adds nothing to what the ring covers: on a border line
// of the box, or at the tip of a spike that goes out and back along one
// line (a coast traced there and back).
bool RemovableBetween(GridPt a, GridPt b, GridPt c, const GridBox& box) {
  if (a.x == b.x && b.x == c.x && (b.x == box.x0 || b.x == box.x1)) return true;
  if (a.y == b.y && b.y == c.y && (b.y == box.y0 || b.y == box.y1)) return true;
  const std::int64_t ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
  return ux * vy - uy * vx == 0 && ux * vx + uy * vy < 0;
}

// Every point by the columns it lies in, in ring order within a column: a
// counting sort over the columns the ring spans, which are seldom many more
// than its points.
RingColumns ByColumn(const GridRing& cut) {
  RingColumns out;
  if (cut.empty()) return out;
  std::int64_t lo = cut[0].x, hi = lo;
  for (const GridPt& p : cut) {
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  const std::int64_t first = FloorDiv(lo, kAreaUnits) - 1;
  const std::int64_t columns = FloorDiv(hi, kAreaUnits) - first + 1;
  std::int64_t cols[2];
  if (columns <= 4 * static_cast<std::int64_t>(cut.size()) + 64) {
    std::vector<std::uint32_t> start(static_cast<std::size_t>(columns) + 1, 0);
    AreasInTurn counted;
    for (const GridPt& p : cut) {
      const int n = counted.Of(p.x, cols);
      for (int k = 0; k < n; ++k) ++start[static_cast<std::size_t>(cols[k] - first) + 1];
    }
    for (std::size_t c = 1; c < start.size(); ++c) {
      if (start[c] > 0) out.columns.push_back({first + static_cast<std::int64_t>(c) - 1, 0});
      start[c] += start[c - 1];
    }
    for (RingColumns::Column& c : out.columns)
      c.from = start[static_cast<std::size_t>(c.col - first)];
    out.points.resize(start.back());
    AreasInTurn placed;
    for (std::uint32_t i = 0; i < cut.size(); ++i) {
      const int n = placed.Of(cut[i].x, cols);
      for (int k = 0; k < n; ++k)
        out.points[start[static_cast<std::size_t>(cols[k] - first)]++] = i;
    }
    return out;
  }
  std::vector<std::pair<std::int64_t, std::uint32_t>> by;
  by.reserve(cut.size() + cut.size() / 8);
  for (std::uint32_t i = 0; i < cut.size(); ++i) {
    const int n = AreasOf(cut[i].x, cols);
    for (int k = 0; k < n; ++k) by.emplace_back(cols[k], i);
  }
  std::sort(by.begin(), by.end());
  out.points.reserve(by.size());
  for (const auto& [col, i] : by) {
    if (out.columns.empty() || out.columns.back().col != col)
      out.columns.push_back({col, static_cast<std::uint32_t>(out.points.size())});
    out.points.push_back(i);
  }
  return out;
}

// Where the entries of column c of columns end: where the next one's begin.
std::size_t ColumnEnd(const RingColumns& columns, std::size_t c) {
  return c + 1 < columns.columns.size() ? columns.columns[c + 1].from : columns.points.size();
}

// The column that holds entry g of columns.points, by its index in
// columns.columns.
std::size_t ColumnAt(const RingColumns& columns, std::size_t g) {
  const auto it =
      std::upper_bound(columns.columns.begin(), columns.columns.end(), g,
                       [](std::size_t at, const RingColumns::Column& c) { return at < c.from; });
  return static_cast<std::size_t>(it - columns.columns.begin()) - 1;
}

}  // namespace

namespace {

// CutAtAreaBorders of the n points at(0) to at(n - 1), taken as they come:
// repeats skipped, and the last point dropped where it repeats the first.
template <typename At>
GridRing CutPoints(std::size_t n, const At& at) {
  GridRing out;
  if (n == 0) return out;
  out.reserve(n + n / 4);
  const GridPt first = at(0);
  out.push_back(first);
  // The edges between points that differ; the closing edge back to the
  // first point adds nothing where the last point is the first.
  // An edge within one area's span on both axes crosses no border line;
  // each point's area is found once for the edges on either side of it.
  // The area is kept by its low corner: a point in the same one is told by
  // comparisons alone.
  GridPt prev = first;
  std::int64_t x0 = FloorDiv(first.x, kAreaUnits) * kAreaUnits;
  std::int64_t y0 = FloorDiv(first.y, kAreaUnits) * kAreaUnits;
  for (std::size_t k = 1; k < n; ++k) {
    const GridPt p = at(k);
    if (p == prev) continue;
    if (p.x >= x0 && p.x < x0 + kAreaUnits && p.y >= y0 && p.y < y0 + kAreaUnits) {
      out.push_back(p);  // out ends with prev, which p is not
    } else {
      CutEdge(prev, p, out);
      x0 = FloorDiv(p.x, kAreaUnits) * kAreaUnits;
      y0 = FloorDiv(p.y, kAreaUnits) * kAreaUnits;
    }
    prev = p;
  }
  CutEdge(prev, first, out);
  DropClosingRepeats(out);
  return out;
}

}  // namespace

GridRing CutAtAreaBorders(const GridRing& ring) {
  return CutPoints(ring.size(), [&ring](std::size_t k) { return ring[k]; });
}

GridRing CutAtAreaBorders(const std::vector<std::int64_t>& xs,
                          const std::vector<std::int64_t>& ys) {
  return CutPoints(xs.size(), [&](std::size_t k) { return GridPt{xs[k], ys[k]}; });
}

namespace {

// Adds p to a ring that DropBorderRuns reduces as its points come, its
// points so far in out: a repeat of the last point is skipped, and points
// that p makes removable are dropped.
void DropRemovableAndPush(GridRing& out, GridPt p, const GridBox& box) {
  do {
    out.pop_back();
    if (out.back() == p) return;
  } while (out.size() >= 2 && RemovableBetween(out[out.size() - 2], out.back(), p, box));
  out.push_back(p);
}

inline void PushReduced(GridRing& out, GridPt p, const GridBox& box) {
  if (!out.empty() && out.back() == p) return;
  // Most points drop nothing; those that do are left to a call.
  if (out.size() >= 2 && RemovableBetween(out[out.size() - 2], out.back(), p, box))
    DropRemovableAndPush(out, p, box);
  else
    out.push_back(p);
}

// The same across the junction of the last point of a ring reduced by
// PushReduced and its first: drops points at the end of out and returns
// how many at its front are dropped too.
std::size_t CloseReduced(GridRing& out, const GridBox& box) {
  std::size_t start = 0;
  for (bool changed = true; changed && out.size() - start >= 3;) {
    changed = false;
    if (out.back() == out[start]) {
      out.pop_back();
      changed = true;
    } else if (RemovableBetween(out[out.size() - 2], out.back(), out[start], box)) {
      out.pop_back();
      changed = true;
    } else if (RemovableBetween(out.back(), out[start], out[start + 1], box)) {
      ++start;
      changed = true;
    }
  }
  return start;
}

// Twice the signed area of the n points from p on.
std::int64_t DoubleAreaOf(const GridPt* p, std::size_t n) {
  if (n == 0) return 0;
  // The edges in turn, the closing one last, without a division per edge.
  std::int64_t sum = 0;
  for (std::size_t k = 0; k + 1 < n; ++k) sum += p[k].x * p[k + 1].y - p[k + 1].x * p[k].y;
  return sum + (p[n - 1].x * p[0].y - p[0].x * p[n - 1].y);
}

}  // namespace

GridRing DropBorderRuns(const GridRing& ring, const GridBox& box) {
  GridRing out;
  out.reserve(ring.size());
  for (const GridPt& p : ring) PushReduced(out, p, box);
  const std::size_t start = CloseReduced(out, box);
  if (out.size() - start < 3) return {};
  out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(start));
  return out;
}

std::int64_t DoubleArea(const GridRing& ring) { return DoubleAreaOf(ring.data(), ring.size()); }

namespace {

// What is left of a ring clamped or cut into box: its back-and-forth along
// the border dropped, and nothing if it covers nothing. Zero area means
// empty only for a simple ring; see PartsInAreas.
GridRing PartInBox(const GridRing& kept, const GridBox& box) {
  GridRing part = DropBorderRuns(kept, box);
  if (!part.empty() && DoubleArea(part) == 0) part.clear();
  return part;
}

// An area's square in its own point units.
constexpr GridBox kSquare{0, 0, kAreaUnits, kAreaUnits};

// Marks a row of ColumnWork::slot that holds no point of the column.
constexpr std::uint32_t kNoRow = UINT32_MAX;
// No index of a row.
constexpr std::size_t kNoIndex = SIZE_MAX;

// One column's share of PartsInAreas, kept from column to column so that
// its room is reused.
struct ColumnWork {
  std::int64_t col = 0;
  std::vector<std::uint32_t> points;  // positions in the cut ring, ring order
  std::vector<std::pair<std::int64_t, std::uint32_t>> by_row;
  std::vector<std::int64_t> rows;     // rows the points reach, ascending
  std::vector<std::uint32_t> first;   // each row's first point in ring order
  std::vector<GridRing> row_points;   // each row's clamped ring; rows.size() used
  // Whether the rows' rings are reduced by PushReduced as they are made,
  // else by DropBorderRuns when they are done.
  bool reduce = true;
  // When FindRows gave every row a slot: for each row from slot_row on,
  // its index in rows or kNoRow; empty when the rows were sorted.
  std::int64_t slot_row = 0;
  std::vector<std::uint32_t> slot;
  // Rings of parts already written, given back with their room: a part
  // takes its row's ring, and the row one of these in its place.
  std::vector<GridRing> spare;
};

// An empty ring, with the room of one given back when there is one.
GridRing SpareRing(ColumnWork& w) {
  if (w.spare.empty()) return {};
  GridRing ring = std::move(w.spare.back());
  w.spare.pop_back();
  ring.clear();
  return ring;
}

// Takes the points of column c of columns from entry g on; returns where
// the next column starts.
std::size_t TakeColumn(const RingColumns& columns, std::size_t c, std::size_t g, ColumnWork& w) {
  w.col = columns.columns[c].col;
  const std::size_t end = ColumnEnd(columns, c);
  w.points.assign(columns.points.begin() + static_cast<std::ptrdiff_t>(g),
                  columns.points.begin() + static_cast<std::ptrdiff_t>(end));
  return end;
}

// The lowest and highest row whose closed span meets ymin..ymax.
std::int64_t LowestRow(std::int64_t ymin) {
  return FloorDiv(ymin + kAreaUnits - 1, kAreaUnits) - 1;
}
std::int64_t HighestRow(std::int64_t ymax) { return FloorDiv(ymax, kAreaUnits); }

// The rows the column's points reach, each with its first point, and an
// empty clamped ring for each. The points come in ring order, so a row's
// first point is the first that reaches it. Over a span of rows not much
// wider than the points are many, a slot for every row finds them in one
// pass; a wider span (a column the ring passes only at far rows) sorts
// the points by row instead.
void FindRows(const GridRing& cut, ColumnWork& w, PartsWay way) {
  w.rows.clear();
  w.first.clear();
  w.slot.clear();
  std::int64_t ymin = cut[w.points[0]].y, ymax = ymin;
  for (std::uint32_t i : w.points) {
    ymin = std::min(ymin, cut[i].y);
    ymax = std::max(ymax, cut[i].y);
  }
  const std::int64_t lo = LowestRow(ymin), span = HighestRow(ymax) - lo + 1;
  if (way == PartsWay::kFastest && span <= 4 * static_cast<std::int64_t>(w.points.size()) + 64) {
    w.slot_row = lo;
    w.slot.assign(static_cast<std::size_t>(span), kNoRow);
    AreasInTurn rows;
    for (std::uint32_t i : w.points) {
      // A point inside the row of the one before finds its slot taken.
      if (rows.Same(cut[i].y)) continue;
      std::int64_t rs[2];
      const int n = rows.Of(cut[i].y, rs);
      for (int k = 0; k < n; ++k) {
        std::uint32_t& s = w.slot[static_cast<std::size_t>(rs[k] - lo)];
        if (s == kNoRow) s = i;
      }
    }
    for (std::size_t r = 0; r < w.slot.size(); ++r) {
      if (w.slot[r] == kNoRow) continue;
      w.first.push_back(w.slot[r]);
      w.slot[r] = static_cast<std::uint32_t>(w.rows.size());
      w.rows.push_back(lo + static_cast<std::int64_t>(r));
    }
  } else {
    w.by_row.clear();
    for (std::uint32_t i : w.points) {
      std::int64_t rs[2];
      const int n = AreasOf(cut[i].y, rs);
      for (int k = 0; k < n; ++k) w.by_row.emplace_back(rs[k], i);
    }
    std::sort(w.by_row.begin(), w.by_row.end());
    for (const auto& [row, i] : w.by_row)
      if (w.rows.empty() || w.rows.back() != row) {
        w.rows.push_back(row);
        w.first.push_back(i);
      }
  }
  if (w.row_points.size() < w.rows.size()) w.row_points.resize(w.rows.size());
  for (std::size_t k = 0; k < w.rows.size(); ++k) w.row_points[k].clear();
}

// Adds the edge u -> v, clamped into the row at index k of w.rows, to
// that row's ring.
void ClampIntoRow(GridPt u, GridPt v, std::int64_t x0, std::size_t k, ColumnWork& w) {
  const std::int64_t y0 = w.rows[k] * kAreaUnits;
  GridRing& to = w.row_points[k];
  const GridPt a{u.x - x0, std::clamp(u.y, y0, y0 + kAreaUnits) - y0};
  const GridPt b{v.x - x0, std::clamp(v.y, y0, y0 + kAreaUnits) - y0};
  if (w.reduce) {
    PushReduced(to, a, kSquare);
    PushReduced(to, b, kSquare);
  } else {
    to.push_back(a);
    to.push_back(b);
  }
}

// The column's points joined in ring order, each edge clamped into the
// rows it reaches and added to theirs, in area units.
//
// Every edge of the cut ring lies in one closed area square, so a run of
// points beyond the column stays on one side of it and leaves and comes
// back over the same border line: the join of its ends runs along that
// line, where the run would have slid to.
//
// Only the rows in w.rows are visited, not every row an edge reaches. A row
// that holds no point of the column is entered by no edge of the cut ring
// (an edge that enters a square has its ends in it), so only joins pass
// it, whole and along its side borders: its part would be the full square
// or nothing, the winding number being the same all over it. It is left
// untouched, and EnclosedUntouchedAreas fills it where the ring winds round
// it.
//
// An edge within a square reaches at most three rows, looked up in the
// slots when FindRows made them; a longer join searches w.rows.
void ClampIntoRows(const GridRing& cut, ColumnWork& w, PartsWay way) {
  const std::int64_t x0 = w.col * kAreaUnits;
  if (way == PartsWay::kFastest && w.rows.size() == 1) {
    // Every point lies in the one row's span, so clamping moves none: the
    // row's ring is the column's points in turn, closed by the first.
    const GridPt at{x0, w.rows[0] * kAreaUnits};
    GridRing& to = w.row_points[0];
    for (const std::uint32_t i : w.points)
      PushReduced(to, {cut[i].x - at.x, cut[i].y - at.y}, kSquare);
    PushReduced(to, {cut[w.points[0]].x - at.x, cut[w.points[0]].y - at.y}, kSquare);
    return;
  }
  const std::int64_t slot_end = w.slot_row + static_cast<std::int64_t>(w.slot.size());
  // The rows whose closed span holds a point: one, or two on a border line;
  // each point's are found once for the edges on either side of it.
  struct Rows {
    std::int64_t lo, hi;
  };
  auto rows_of = [](std::int64_t y) {
    const std::int64_t hi = FloorDiv(y, kAreaUnits);
    return Rows{y == hi * kAreaUnits ? hi - 1 : hi, hi};
  };
  Rows rows_u = rows_of(cut[w.points[0]].y);
  // While u lies strictly inside a row, as most points do, that row's
  // index in w.rows and its top: the edge that ended at u added it to the
  // row's ring, which is reduced as it comes, so the ring ends with u.
  std::size_t inside_k = kNoIndex;
  std::int64_t inside_y0 = 0;
  for (std::size_t j = 0; j < w.points.size(); ++j) {
    const GridPt v = cut[w.points[j + 1 < w.points.size() ? j + 1 : 0]];
    if (inside_k != kNoIndex && v.y > inside_y0 && v.y < inside_y0 + kAreaUnits) {
      // The edge lies inside that row: only v is added, and neither end
      // needs clamping.
      PushReduced(w.row_points[inside_k], {v.x - x0, v.y - inside_y0}, kSquare);
      continue;
    }
    const GridPt u = cut[w.points[j]];
    const Rows rows_v = rows_of(v.y);
    // The rows whose closed span meets the edge's.
    const std::int64_t rlo = std::min(rows_u.lo, rows_v.lo), rhi = std::max(rows_u.hi, rows_v.hi);
    rows_u = rows_v;
    inside_k = kNoIndex;
    if (w.reduce && rows_v.lo == rows_v.hi) {
      // v lies strictly inside its row: the clamping below adds it to that
      // row's ring last.
      inside_y0 = rows_v.lo * kAreaUnits;
      inside_k =
          !w.slot.empty()
              ? w.slot[static_cast<std::size_t>(rows_v.lo - w.slot_row)]
              : static_cast<std::size_t>(std::lower_bound(w.rows.begin(), w.rows.end(), rows_v.lo) -
                                         w.rows.begin());
    }
    if (!w.slot.empty() && rhi - rlo <= 2) {
      for (std::int64_t r = std::max(rlo, w.slot_row); r <= rhi && r < slot_end; ++r) {
        const std::uint32_t k = w.slot[static_cast<std::size_t>(r - w.slot_row)];
        if (k != kNoRow) ClampIntoRow(u, v, x0, k, w);
      }
      continue;
    }
    for (auto it = std::lower_bound(w.rows.begin(), w.rows.end(), rlo);
         it != w.rows.end() && *it <= rhi; ++it)
      ClampIntoRow(u, v, x0, static_cast<std::size_t>(it - w.rows.begin()), w);
  }
}

// Every row of the column marked touched by touch(col, row); the parts
// that cover something added to parts.
template <typename Touch>
void KeepParts(ColumnWork& w, const Touch& touch, std::vector<AreaPart>& parts) {
  for (std::size_t k = 0; k < w.rows.size(); ++k) {
    touch(w.col, w.rows[k]);
    GridRing part;
    if (w.reduce) {
      // Only the junction is left to reduce; the part is what remains.
      GridRing& ring = w.row_points[k];
      const std::size_t start = CloseReduced(ring, kSquare);
      const std::size_t n = ring.size() - start;
      if (n < 3 || DoubleAreaOf(ring.data() + start, n) == 0) continue;
      // The part is the row's ring itself, its first points dropped where
      // the junction removed them; the row goes on in another ring.
      part = SpareRing(w);
      part.swap(ring);
      if (start > 0) part.erase(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(start));
    } else {
      part = PartInBox(w.row_points[k], kSquare);
      if (part.empty()) continue;
    }
    parts.push_back({w.col, w.rows[k], w.first[k], std::move(part)});
  }
}

// The parts of the columns in range, made in w and first gathered in
// parts, which is left empty.
template <typename Touch>
std::vector<AreaPart> PartsOfColumns(const GridRing& cut, const RingColumns& columns,
                                     ColumnRange range, const Touch& touch, PartsWay way,
                                     ColumnWork& w, std::vector<AreaPart>& parts) {
  w.reduce = way == PartsWay::kFastest;
  std::size_t c = range.from < range.to ? ColumnAt(columns, range.from) : 0;
  for (std::size_t g = range.from; g < range.to; ++c) {
    g = TakeColumn(columns, c, g, w);
    FindRows(cut, w, way);
    ClampIntoRows(cut, w, way);
    KeepParts(w, touch, parts);
  }
  // The parts leave in a list of their number; the gathering list keeps
  // its room.
  std::vector<AreaPart> out(std::make_move_iterator(parts.begin()),
                            std::make_move_iterator(parts.end()));
  parts.clear();
  return out;
}

template <typename Touch>
std::vector<AreaPart> PartsOfColumns(const GridRing& cut, const RingColumns& columns,
                                     ColumnRange range, const Touch& touch, PartsWay way) {
  ColumnWork w;
  std::vector<AreaPart> parts;
  return PartsOfColumns(cut, columns, range, touch, way, w, parts);
}

}  // namespace

struct PartsRoom::Work {
  ColumnWork column;
  std::vector<AreaPart> parts;
};

PartsRoom::PartsRoom() : work_(std::make_unique<Work>()) {}
PartsRoom::~PartsRoom() = default;
PartsRoom::PartsRoom(const PartsRoom&) : PartsRoom() {}
PartsRoom& PartsRoom::operator=(const PartsRoom&) { return *this; }

void PartsRoom::GiveBack(std::vector<AreaPart>& parts) {
  std::vector<GridRing>& spare = work_->column.spare;
  for (AreaPart& part : parts) {
    // Room for a part of an ordinary size is kept, a few thousand rings of
    // it at most; a huge part's is not held on to.
    if (spare.size() >= kMostSpareRings || part.points.capacity() > kLargestSpareRing) continue;
    spare.push_back(std::move(part.points));
  }
  parts.clear();
}

std::vector<AreaPart> PartsInAreas(const GridRing& cut, std::unordered_set<std::uint64_t>* touched,
                                   PartsWay way) {
  const RingColumns columns = ColumnsOf(cut);
  return PartsInColumns(cut, columns, {0, columns.points.size()}, touched, way);
}

RingColumns ColumnsOf(const GridRing& cut) { return ByColumn(cut); }

std::vector<ColumnRange> SplitColumns(const RingColumns& columns, std::size_t ranges) {
  std::vector<ColumnRange> out;
  const std::size_t points = columns.points.size();
  const std::size_t share = points / std::max<std::size_t>(ranges, 1) + 1;
  for (std::size_t from = 0; from < points;) {
    std::size_t to = std::min(points, from + share);
    // A column stays whole.
    if (to < points) to = ColumnEnd(columns, ColumnAt(columns, to - 1));
    out.push_back({from, to});
    from = to;
  }
  return out;
}

std::vector<AreaPart> PartsInColumns(const GridRing& cut, const RingColumns& columns,
                                     ColumnRange range, std::unordered_set<std::uint64_t>* touched,
                                     PartsWay way) {
  return PartsOfColumns(
      cut, columns, range,
      [touched](std::int64_t col, std::int64_t row) {
        if (touched) touched->insert(AreaKey(col, row));
      },
      way);
}

std::vector<AreaPart> PartsInColumns(const GridRing& cut, const RingColumns& columns,
                                     ColumnRange range, TouchedAreas* touched, PartsRoom* room) {
  if (range.from < range.to) {
    // About four rows to a column, as outlines go.
    const std::int64_t cols = columns.columns[ColumnAt(columns, range.to - 1)].col -
                              columns.columns[ColumnAt(columns, range.from)].col + 1;
    touched->Reserve(static_cast<std::size_t>(cols));
  }
  const auto touch = [touched](std::int64_t col, std::int64_t row) { touched->Add(col, row); };
  if (!room) return PartsOfColumns(cut, columns, range, touch, PartsWay::kFastest);
  return PartsOfColumns(cut, columns, range, touch, PartsWay::kFastest, room->work().column,
                        room->work().parts);
}

void TouchedAreas::Reserve(std::size_t cols) {
  cols_.reserve(cols_.size() + cols);
  rows_.reserve(rows_.size() + 4 * cols);
}

void TouchedAreas::Add(std::int64_t col, std::int64_t row) {
  if (cols_.empty() || cols_.back().first != col)
    cols_.push_back({col, static_cast<std::uint32_t>(rows_.size())});
  rows_.push_back(row);
  start_.clear();
}

void TouchedAreas::Append(const TouchedAreas& more) {
  for (const auto& [col, start] : more.cols_)
    cols_.push_back({col, static_cast<std::uint32_t>(rows_.size() + start)});
  rows_.insert(rows_.end(), more.rows_.begin(), more.rows_.end());
  start_.clear();
}

void TouchedAreas::Index() {
  start_.clear();
  if (cols_.empty()) return;
  const std::int64_t span = cols_.back().first - cols_.front().first + 1;
  // The columns of a cut ring follow one another without a gap; a slot for
  // each column of a wider span would cost more than searching them.
  if (span > 4 * static_cast<std::int64_t>(cols_.size()) + 64) return;
  first_col_ = cols_.front().first;
  start_.assign(static_cast<std::size_t>(span) + 1, 0);
  std::size_t next = 0;
  for (std::size_t c = 0; c < start_.size(); ++c) {
    // Columns up to first_col_ + c - 1 begin before start_[c].
    while (next < cols_.size() && cols_[next].first < first_col_ + static_cast<std::int64_t>(c))
      ++next;
    start_[c] = next < cols_.size() ? cols_[next].second : static_cast<std::uint32_t>(rows_.size());
  }
}

bool TouchedAreas::Has(std::int64_t col, std::int64_t row) const {
  std::size_t from = 0, to = 0;
  if (!start_.empty()) {
    if (col < first_col_ || col - first_col_ >= static_cast<std::int64_t>(start_.size()) - 1)
      return false;
    const std::size_t c = static_cast<std::size_t>(col - first_col_);
    from = start_[c];
    to = start_[c + 1];
  } else {
    const auto it = std::lower_bound(cols_.begin(), cols_.end(), col,
                                     [](const std::pair<std::int64_t, std::uint32_t>& e,
                                        std::int64_t c) { return e.first < c; });
    if (it == cols_.end() || it->first != col) return false;
    from = it->second;
    to = it + 1 != cols_.end() ? (it + 1)->second : rows_.size();
  }
  const auto begin = rows_.begin() + static_cast<std::ptrdiff_t>(from);
  const auto end = rows_.begin() + static_cast<std::ptrdiff_t>(to);
  return std::binary_search(begin, end, row);
}

namespace {

template <typename Touched>
std::vector<FilledRun> RunsOfUntouched(const GridRing& cut, const Touched& touched, long max_areas,
                                       bool* capped) {
  std::vector<FilledRun> runs;
  long areas = 0;
  if (capped) *capped = false;
  // Crossings of the rows' centre lines y = 255r + 127.5 with the ring, as
  // (row, x, direction). No point lies on such a line: they are whole.
  struct Hit {
    std::int64_t row;
    double x;
    int dir;
    bool operator<(const Hit& o) const { return row != o.row ? row < o.row : x < o.x; }
  };
  // Doubles decide the comparisons below as exact numbers would. An edge of
  // the cut ring spans at most 255 units each way, so a crossing is a whole
  // x plus a fraction over 2 * |dy| <= 510: it lies on a centre x = 255c +
  // 127.5 or at least 1/510 from it, and two crossings of one row are equal
  // or at least 1/130050 apart. The computed x is off by under 2^-20 while
  // coordinates stay below 2^30 (the globe spans about 2^23). A crossing on
  // a centre passes through that area's square, whose area is then touched
  // and skipped, so its side does not matter.
  std::vector<Hit> hits;
  // The centre lines below a point: those of rows r with 255r + 127.5 < y.
  // An edge crosses the lines of the rows past the lower end's up to the
  // higher end's, so an edge whose ends have the same is passed over.
  auto below = [](std::int64_t y) { return FloorDiv(2 * y - kAreaUnits, 2 * kAreaUnits); };
  std::int64_t below_a = cut.empty() ? 0 : below(cut[0].y);
  // The whole y that have the same lines below as a: 255r + 128 to 255r +
  // 382 for r = below_a. Most edges end among them and cross no line.
  std::int64_t same_from = below_a * kAreaUnits + (kAreaUnits + 1) / 2;
  for (std::size_t k = 0; k < cut.size(); ++k) {
    const GridPt b = cut[k + 1 < cut.size() ? k + 1 : 0];
    if (b.y >= same_from && b.y < same_from + kAreaUnits) continue;
    const GridPt a = cut[k];
    const std::int64_t below_b = below(b.y);
    same_from = below_b * kAreaUnits + (kAreaUnits + 1) / 2;
    const std::int64_t rlo = std::min(below_a, below_b) + 1, rhi = std::max(below_a, below_b);
    below_a = below_b;
    for (std::int64_t r = rlo; r <= rhi; ++r) {
      const double yc = static_cast<double>(r * kAreaUnits) + 127.5;
      const double x = static_cast<double>(a.x) + (yc - static_cast<double>(a.y)) *
                                                      static_cast<double>(b.x - a.x) /
                                                      static_cast<double>(b.y - a.y);
      hits.push_back({r, x, b.y > a.y ? 1 : -1});
    }
  }
  std::sort(hits.begin(), hits.end());
  // The sum of the directions of the hits left of a point tells how often
  // the ring winds round it.
  int winding = 0;
  for (std::size_t k = 0; k < hits.size(); ++k) {
    if (k == 0 || hits[k].row != hits[k - 1].row) winding = 0;
    winding += hits[k].dir;
    if (winding == 0 || k + 1 >= hits.size() || hits[k + 1].row != hits[k].row) continue;
    const std::int64_t row = hits[k].row;
    // Columns whose centre 255c + 127.5 lies strictly between the two hits.
    const double xa = hits[k].x, xb = hits[k + 1].x;
    std::int64_t c = static_cast<std::int64_t>(std::floor((xa - 127.5) / kAreaUnits));
    for (; static_cast<double>(c * kAreaUnits) + 127.5 < xb; ++c) {
      const double xc = static_cast<double>(c * kAreaUnits) + 127.5;
      if (xc <= xa || touched(c, row)) continue;
      if (areas >= max_areas) {
        if (capped) *capped = true;
        return runs;
      }
      ++areas;
      if (!runs.empty() && runs.back().row == row && runs.back().col_end == c)
        ++runs.back().col_end;
      else
        runs.push_back({row, c, c + 1});
    }
  }
  return runs;
}

}  // namespace

std::vector<FilledRun> EnclosedUntouchedRuns(const GridRing& cut,
                                             const std::unordered_set<std::uint64_t>& touched,
                                             long max_areas, bool* capped) {
  return RunsOfUntouched(
      cut,
      [&touched](std::int64_t col, std::int64_t row) {
        return touched.count(AreaKey(col, row)) != 0;
      },
      max_areas, capped);
}

std::vector<FilledRun> EnclosedUntouchedRuns(const GridRing& cut, const TouchedArea& touched,
                                             long max_areas, bool* capped) {
  return RunsOfUntouched(cut, touched, max_areas, capped);
}

std::vector<FilledRun> EnclosedUntouchedRuns(const GridRing& cut, const TouchedAreas& touched,
                                             long max_areas, bool* capped) {
  return RunsOfUntouched(
      cut, [&touched](std::int64_t col, std::int64_t row) { return touched.Has(col, row); },
      max_areas, capped);
}

std::vector<FilledArea> EnclosedUntouchedAreas(const GridRing& cut,
                                               const std::unordered_set<std::uint64_t>& touched,
                                               long max_areas, bool* capped) {
  std::vector<FilledArea> areas;
  for (const FilledRun& run : EnclosedUntouchedRuns(cut, touched, max_areas, capped))
    for (std::int64_t c = run.col_begin; c < run.col_end; ++c) areas.push_back({c, run.row});
  return areas;
}

namespace {

// The line a box is halved along.
struct DividingLine {
  bool vertical;    // x = at; else y = at
  std::int64_t at;
  std::int64_t Along(const GridPt& p) const { return vertical ? p.x : p.y; }
};

// The ring with a point wherever an edge crosses the line, rounded as
// CutAtAreaBorders rounds.
GridRing CutAtLine(const GridRing& ring, const DividingLine& line) {
  GridRing cut;
  const std::int64_t mid = line.at;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const GridPt a = ring[k], b = ring[(k + 1) % ring.size()];
    PushPoint(cut, a);
    const std::int64_t va = line.Along(a), vb = line.Along(b);
    if ((va < mid && vb > mid) || (va > mid && vb < mid)) {
      if (line.vertical)
        PushPoint(cut, {mid, a.y + ShareOf(mid - va, b.y - a.y, vb - va)});
      else
        PushPoint(cut, {a.x + ShareOf(mid - va, b.x - a.x, vb - va), mid});
    }
  }
  DropClosingRepeats(cut);
  return cut;
}

// The points of a ring cut at the line that lie on its closed low side
// (low) or high side, in ring order. A run beyond leaves and comes back
// over the line, so dropping it joins its ends along the line.
GridRing KeepSide(const GridRing& cut, const DividingLine& line, bool low) {
  GridRing kept;
  for (const GridPt& p : cut) {
    const std::int64_t v = line.Along(p);
    if (low ? v <= line.at : v >= line.at) kept.push_back(p);
  }
  return kept;
}

}  // namespace

std::vector<GridRing> SplitToLimit(const GridRing& ring, const GridBox& box,
                                   std::size_t max_points) {
  if (ring.size() <= max_points) return {ring};
  const std::int64_t w = box.x1 - box.x0, h = box.y1 - box.y0;
  if (w < 2 && h < 2) return {ring};
  const bool vertical = w >= h;
  const DividingLine line{vertical, vertical ? box.x0 + w / 2 : box.y0 + h / 2};
  const GridRing cut = CutAtLine(ring, line);

  std::vector<GridRing> pieces;
  for (const bool low : {true, false}) {
    GridBox half = box;
    if (vertical)
      (low ? half.x1 : half.x0) = line.at;
    else
      (low ? half.y1 : half.y0) = line.at;
    const GridRing part = PartInBox(KeepSide(cut, line, low), half);
    if (part.empty()) continue;
    for (GridRing& piece : SplitToLimit(part, half, max_points)) pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace kav
