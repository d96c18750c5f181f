#include "clip/outline_bands.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "lwm/cells.h"
#include "lwm/polygon_record.h"

namespace kav {

namespace {

// More fill records than this for one outline would only come from an
// outline spanning a large part of the globe; the rest is left out with a
// warning rather than writing gigabytes.
constexpr long kMaxFillAreas = 1000000;

// Lines of TEMP.TMP a record takes besides its vertices: the empty, draw,
// kind and polygon lines and the empty lines around the vertices.
constexpr std::size_t kRecordLines = 6;
constexpr std::size_t kFullSquareLines = kRecordLines + 4;

// A cut ring of fewer points than this has its parts made in turn: the
// threads would cost more than they save.
constexpr std::size_t kFewestPointsBeside = 20000;

// Fewer bands than this are written in turn: starting threads and doing
// their logs would cost more than the threads save.
constexpr std::size_t kFewestBandsBeside = 8;

// Makes area (col, row) the place of the next record, switching the record
// cell where it lies in another.
void PlaceRecord(RecordWriter& s, std::int64_t col, std::int64_t row) {
  const std::int64_t cell_x = FloorDiv(col, kAreasPerCellSide);
  const std::int64_t cell_y = FloorDiv(row, kAreasPerCellSide);
  s.place.XCell = static_cast<float>(cell_x);
  s.place.YCell = static_cast<float>(cell_y);
  s.place.CelAreaX = static_cast<float>(col - kAreasPerCellSide * cell_x);
  s.place.CelAreaY = static_cast<float>(row - kAreasPerCellSide * cell_y);
  s.place.CelAOldX = s.place.CelAreaX;
  s.place.CelAOldY = s.place.CelAreaY;
  MoveRecordCell(s.out, s.place.XCell, s.place.YCell);
}

// Writes the points in area (col, row) as one record; stripped: as
// stripping leaves them (WriteStrippedPolygonHead).
void WriteAreaRecord(RecordWriter& s, std::int64_t col, std::int64_t row, const GridRing& points,
                     int kind_sel, bool stripped = false) {
  PlaceRecord(s, col, row);
  const int n = static_cast<int>(points.size());
  float* xs = s.poly.PolyX.Reach(n);
  float* ys = s.poly.PolyY.Reach(n);
  for (int k = 0; k < n; ++k) {
    xs[k + 1] = static_cast<float>(points[k].x);
    ys[k + 1] = static_cast<float>(points[k].y);
  }
  s.record.iStu2 = n;
  s.block.KindSel = kind_sel;
  if (stripped)
    WriteStrippedPolygonHead(s);
  else
    WritePolygonHead(s);
  WritePolygonBody(s);
  s.record.iStu2 = 0;
}

// The parts of the cut ring, made in ranges of columns by writers (their
// logs unused) as PartsInAreas makes them, with the areas they touch added
// to *touched.
std::vector<AreaPart> PartsSideBySide(const GridRing& cut, BandWriters& writers,
                                      TouchedAreas* touched) {
  const RingColumns columns = ColumnsOf(cut);
  // A few ranges per thread even out ranges of more work.
  const std::vector<ColumnRange> ranges =
      SplitColumns(columns, 4 * static_cast<std::size_t>(writers.Threads() + 1));
  std::vector<std::vector<AreaPart>> parts(ranges.size());
  std::vector<TouchedAreas> touched_by(ranges.size());
  writers.Run(
      ranges.size(),
      [&](std::size_t k, RecordLog&) {
        parts[k] = PartsInColumns(cut, columns, ranges[k], &touched_by[k]);
      },
      [](RecordLog&) {});
  std::vector<AreaPart> out;
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    touched->Append(touched_by[k]);
    out.insert(out.end(), std::make_move_iterator(parts[k].begin()),
               std::make_move_iterator(parts[k].end()));
  }
  return out;
}

}  // namespace

OutlineCut CutOutline(const ClipWork& c, const TracePoints& p, BandWriters* writers) {
  const GridRing cut = CutAtAreaBorders(p.TraceX, p.TraceY);
  OutlineCut out;
  TouchedAreas touched;
  if (writers && cut.size() >= kFewestPointsBeside) {
    out.parts = PartsSideBySide(cut, *writers, &touched);
  } else {
    const RingColumns columns = ColumnsOf(cut);
    out.parts = PartsInColumns(cut, columns, {0, columns.points.size()}, &touched, &p.CutRoom);
  }

  // The area of the first vertex first, then the others as the outline
  // reaches them.
  // An area has one part, so the first vertex's part, if any, is taken to
  // the front and the rest sorted; no two of them compare equal, so the
  // order they came in does not matter.
  auto rest = out.parts.begin();
  const std::uint64_t key = AreaKey(c.TraceCol, c.TraceRow);
  const auto start = std::find_if(out.parts.begin(), out.parts.end(), [key](const AreaPart& a) {
    return AreaKey(a.col, a.row) == key;
  });
  if (start != out.parts.end()) {
    std::rotate(out.parts.begin(), start, start + 1);
    ++rest;
  }
  std::sort(rest, out.parts.end(), [](const AreaPart& a, const AreaPart& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  if (c.FillEnclosed) {
    touched.Index();
    out.filled = EnclosedUntouchedRuns(cut, touched, kMaxFillAreas, &out.capped);
  }
  for (const FilledRun& run : out.filled) {
    out.run_starts.push_back(out.filled_areas);
    out.filled_areas += static_cast<std::size_t>(run.col_end - run.col_begin);
  }
  return out;
}

std::vector<RecordBand> SplitIntoBands(const OutlineCut& cut, std::size_t band_lines) {
  std::vector<RecordBand> bands;
  RecordBand band;
  std::size_t lines = 0;
  auto close = [&] {
    bands.push_back(band);
    band = {band.part_end, band.part_end, band.fill_end, band.fill_end};
    lines = 0;
  };
  for (const AreaPart& part : cut.parts) {
    lines += part.points.size() + kRecordLines;
    ++band.part_end;
    if (lines >= band_lines) close();
  }
  for (std::size_t k = 0; k < cut.filled_areas; ++k) {
    lines += kFullSquareLines;
    ++band.fill_end;
    if (lines >= band_lines) close();
  }
  if (band.part_end > band.part_begin || band.fill_end > band.fill_begin) bands.push_back(band);
  return bands;
}

void WriteBand(RecordWriter& w, const OutlineCut& cut, const RecordBand& band, long line,
               int kind_sel) {
  const GridBox square{0, 0, kAreaUnits, kAreaUnits};
  for (std::size_t k = band.part_begin; k < band.part_end; ++k) {
    const AreaPart& part = cut.parts[k];
    // Most parts are within the limit and are written as they are. A part
    // lies in the square and has no point equal to the one before it, nor
    // a last point equal to its first: stripping would leave it as it is.
    if (part.points.size() <= static_cast<std::size_t>(kMaxRecordVertices)) {
      WriteAreaRecord(w, part.col, part.row, part.points, kind_sel, true);
      continue;
    }
    for (const GridRing& piece : SplitToLimit(part.points, square, kMaxRecordVertices))
      WriteAreaRecord(w, part.col, part.row, piece, kind_sel);
  }
  if (band.fill_begin == 0 && band.fill_end > 0 && cut.capped)
    Warn(w.out, line,
         "the outline encloses more than " + std::to_string(kMaxFillAreas) +
             " areas; only the first of them are filled");
  if (band.fill_begin >= band.fill_end) return;
  w.block.KindSel = kind_sel;
  FullSquares squares;
  // The run that holds the band's first area, and its column.
  std::size_t run = static_cast<std::size_t>(
      std::upper_bound(cut.run_starts.begin(), cut.run_starts.end(), band.fill_begin) -
      cut.run_starts.begin() - 1);
  std::int64_t col = cut.filled[run].col_begin +
                     static_cast<std::int64_t>(band.fill_begin - cut.run_starts[run]);
  for (std::size_t k = band.fill_begin; k < band.fill_end; ++k) {
    if (col == cut.filled[run].col_end) col = cut.filled[++run].col_begin;
    const std::int64_t row = cut.filled[run].row;
    PlaceRecord(w, col, row);
    // The next square follows in the same cell: the next area of the run,
    // or the first of the next run, in the cell's column and row.
    bool next_here = false;
    if (k + 1 < band.fill_end) {
      const bool in_run = col + 1 < cut.filled[run].col_end;
      const std::int64_t next_col = in_run ? col + 1 : cut.filled[run + 1].col_begin;
      const std::int64_t next_row = in_run ? row : cut.filled[run + 1].row;
      next_here = FloorDiv(next_col, kAreasPerCellSide) == FloorDiv(col, kAreasPerCellSide) &&
                  FloorDiv(next_row, kAreasPerCellSide) == FloorDiv(row, kAreasPerCellSide);
    }
    squares.Write(w, next_here);
    ++col;
  }
}

void WriteInBands(RecordWriter& w, const ClipWork& c, const TracePoints& p, int kind_sel,
                  const BandedWriting& banded) {
  OutlineCut cut = CutOutline(c, p, &banded.writers);
  const std::vector<RecordBand> bands = SplitIntoBands(cut, banded.band_lines);
  if (bands.size() < kFewestBandsBeside) {
    for (const RecordBand& band : bands) WriteBand(w, cut, band, c.OutlineLine, kind_sel);
    p.CutRoom.GiveBack(cut.parts);
    return;
  }
  // Every band starts from the values the outline starts from; a record
  // sets all it is made of.
  const RecordWriter start = w;
  banded.writers.Run(
      bands.size() - 1,
      [&](std::size_t k, RecordLog& log) {
        RecordWriter band_writer = start;
        band_writer.out.Sink = &log;
        WriteBand(band_writer, cut, bands[k], c.OutlineLine, kind_sel);
      },
      banded.done);
  WriteBand(w, cut, bands.back(), c.OutlineLine, kind_sel);
  p.CutRoom.GiveBack(cut.parts);
}

}  // namespace kav
