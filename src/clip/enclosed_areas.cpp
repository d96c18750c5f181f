#include "clip/enclosed_areas.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "lwm/cells.h"
#include "lwm/polygon_record.h"

namespace kav {

namespace {

// More fill records than this for one outline would only come from an
// outline spanning a large part of the globe; the rest is left out with a
// warning rather than writing gigabytes.
constexpr long kMaxFillAreas = 1000000;

struct Point {
  double x, y;  // global area units
};

long long Key(long col, long row) { return (static_cast<long long>(row) << 32) ^ col; }

// Marks every area whose closed square holds some point of the segment.
void MarkCrossed(Point a, Point b, std::unordered_set<long long>& crossed) {
  double xmin = std::min(a.x, b.x), xmax = std::max(a.x, b.x);
  for (long c = static_cast<long>(std::ceil(xmin - 1)); c <= static_cast<long>(std::floor(xmax));
       ++c) {
    double ylo, yhi;
    if (a.x == b.x) {
      ylo = std::min(a.y, b.y);
      yhi = std::max(a.y, b.y);
    } else {
      double x0 = std::max<double>(c, xmin), x1 = std::min<double>(c + 1, xmax);
      double t = (b.y - a.y) / (b.x - a.x);
      double y0 = a.y + (x0 - a.x) * t, y1 = a.y + (x1 - a.x) * t;
      ylo = std::min(y0, y1);
      yhi = std::max(y0, y1);
    }
    for (long r = static_cast<long>(std::ceil(ylo - 1)); r <= static_cast<long>(std::floor(yhi));
         ++r)
      crossed.insert(Key(c, r));
  }
}

}  // namespace

std::vector<GlobalArea> EnclosedAreas(const std::vector<double>& lon,
                                      const std::vector<double>& lat, long max_areas,
                                      bool* capped) {
  std::vector<GlobalArea> areas;
  if (capped) *capped = false;
  const std::size_t n = std::min(lon.size(), lat.size());
  if (n < 3) return areas;
  std::vector<Point> p(n);
  for (std::size_t k = 0; k < n; ++k)
    p[k] = {(lon[k] * 768 + 138240) / 360 * 32, (90 - lat[k]) * 512 / 180 * 32};

  std::unordered_set<long long> crossed;
  // Crossings of the area rows' centre lines with the outline, as (row, x).
  std::vector<std::pair<long, double>> hits;
  for (std::size_t k = 0; k < n; ++k) {
    Point a = p[k], b = p[(k + 1) % n];
    MarkCrossed(a, b, crossed);
    if (a.y == b.y) continue;
    double ymin = std::min(a.y, b.y), ymax = std::max(a.y, b.y);
    // Rows whose centre r + 0.5 lies in [ymin, ymax): each edge counts once.
    long rlo = static_cast<long>(std::ceil(ymin - 0.5));
    long rhi = static_cast<long>(std::ceil(ymax - 0.5)) - 1;
    for (long r = rlo; r <= rhi; ++r) {
      double yc = r + 0.5;
      hits.emplace_back(r, a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
    }
  }
  std::sort(hits.begin(), hits.end());
  for (std::size_t first = 0; first < hits.size();) {
    std::size_t last = first;
    while (last < hits.size() && hits[last].first == hits[first].first) ++last;
    // Successive pairs of crossings in one row bound the inside of the row.
    const long row = hits[first].first;
    for (std::size_t k = first; k + 1 < last; k += 2) {
      double xa = hits[k].second, xb = hits[k + 1].second;
      for (long c = static_cast<long>(std::floor(xa - 0.5)) + 1; c + 0.5 < xb; ++c) {
        if (c + 0.5 <= xa || crossed.count(Key(c, row))) continue;
        if (static_cast<long>(areas.size()) >= max_areas) {
          if (capped) *capped = true;
          return areas;
        }
        areas.push_back({c, row});
      }
    }
    first = last;
  }
  return areas;
}

void FillEnclosedAreas(State& s, int kind_sel) {
  bool capped = false;
  auto areas = EnclosedAreas(s.OutlineLon, s.OutlineLat, kMaxFillAreas, &capped);
  if (capped)
    Warn(s, s.OutlineLine,
         "the outline encloses more than " + std::to_string(kMaxFillAreas) +
             " areas; only the first of them are filled");
  for (const GlobalArea& a : areas) {
    s.XCell = static_cast<float>(std::floor(a.col / 32.0));
    s.YCell = static_cast<float>(std::floor(a.row / 32.0));
    s.CelAreaX = static_cast<float>(a.col - 32 * static_cast<long>(s.XCell));
    s.CelAreaY = static_cast<float>(a.row - 32 * static_cast<long>(s.YCell));
    s.CelAOldX = s.CelAreaX;
    s.CelAOldY = s.CelAreaY;
    MoveRecordCell(s);
    static const float kSquareX[] = {0, 255, 255, 0};
    static const float kSquareY[] = {0, 0, 255, 255};
    for (int k = 0; k < 4; ++k) {
      s.PolyX[k + 1] = kSquareX[k];
      s.PolyY[k + 1] = kSquareY[k];
    }
    s.iStu2 = 4;
    s.KindSel = kind_sel;
    WritePolygonHead(s);
    WritePolygonBody(s);
  }
  s.iStu2 = 0;
}

}  // namespace kav
