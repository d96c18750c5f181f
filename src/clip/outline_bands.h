// The records of an outline that reaches beyond its first area, in bands.
// The outline is cut once into its parts (clip/grid_ring.h) and the areas it
// fills; the records are written part by part in the order the outline
// reaches the areas, then the full squares by row and column. A band is a
// run of consecutive records of that order: bands written one after the
// other, or each into a record log of its own and the logs done in band
// order, give the same lines, cell switches and messages as the outline
// written whole.
#pragma once

#include <cstddef>
#include <vector>

#include "clip/band_writers.h"
#include "clip/clip_parts.h"
#include "clip/grid_ring.h"
#include "lwm/lwm_parts.h"

namespace kav {

// The parts of an outline and the areas it fills, in the order of their
// records.
struct OutlineCut {
  // The area of the first vertex first, then the others as the ring
  // reaches them.
  std::vector<AreaPart> parts;
  // The filled areas by row, then column, in runs of a row; run k holds
  // areas run_starts[k] to run_starts[k + 1] - 1 of them.
  std::vector<FilledRun> filled;
  std::vector<std::size_t> run_starts;
  std::size_t filled_areas = 0;
  bool capped = false;  // more areas were enclosed than are filled
};

// Cuts the traced outline of p, begun in the area of c; fills nothing
// unless c.FillEnclosed. A long outline has the parts of its columns made
// side by side by writers, when given.
OutlineCut CutOutline(const ClipWork& c, const TracePoints& p, BandWriters* writers = nullptr);

// The records of parts part_begin to part_end - 1, then of filled areas
// fill_begin to fill_end - 1.
struct RecordBand {
  std::size_t part_begin = 0, part_end = 0;
  std::size_t fill_begin = 0, fill_end = 0;
};

// The bands of cut, in order, each about band_lines lines of TEMP.TMP (at
// least one record); none when the cut writes nothing.
std::vector<RecordBand> SplitIntoBands(const OutlineCut& cut, std::size_t band_lines);

// Writes the records of band through w, of the kind kind_sel selects;
// warns, naming the input line line, before the first filled area when the
// fill was capped.
void WriteBand(RecordWriter& w, const OutlineCut& cut, const RecordBand& band, long line,
               int kind_sel);

// How the bands of an outline are written beside the one that finishes it:
// by writers, each into a log of its own that done does in order.
struct BandedWriting {
  BandWriters& writers;
  std::size_t band_lines;  // about this many lines of TEMP.TMP to a band
  BandWriters::Done done;
};

// Writes the records of the outline traced in c and p, which reaches beyond
// its first area, as WriteTracedOutline writes them through w: every band
// but the last as banded says, then the last through w, so that w ends as
// writing the outline whole leaves it; an outline of only a few bands is
// written through w alone. A failure of a band comes after what was
// written before it, as it would in turn.
void WriteInBands(RecordWriter& w, const ClipWork& c, const TracePoints& p, int kind_sel,
                  const BandedWriting& banded);

}  // namespace kav
