// Polygon records: one piece of an outline inside one area, written to TEMP.TMP.
#pragma once

#include <string>

#include "lwm/lwm_parts.h"
#include "lwm/temp_line.h"

namespace kav {

// Most vertices one record holds; a longer piece goes on in the next record.
constexpr int kMaxRecordVertices = 317;

// Rounds the vertices to whole numbers and drops each vertex equal to the one
// before it.
void Strip(RecordValues& r, PolygonList& p);
// Drops a last vertex equal to the first, unless the polygon is too long for
// one record (then the repeated first vertex closes it in its last record).
void DropClosingVertex(RecordValues& r, const PolygonList& p);
// Empty line, draw line and kind line of a record.
void WritePolygonHead(RecordWriter& s);
// The same for vertices that stripping leaves as they are: whole 16-bit
// values, no vertex equal to the one before it, and the last one not the
// first once more; for at most kMaxRecordVertices of them.
void WriteStrippedPolygonHead(RecordWriter& s);
// Polygon line and vertex lines; keeps the vertices beyond the record's limit
// as the start of the next record.
void WritePolygonBody(RecordWriter& s);

// The records of full squares written one after another, as the filled
// areas of an outline are: each the record WritePolygonHead and
// WritePolygonBody write for vertices (0, 0), (255, 0), (255, 255),
// (0, 255) in the area s.place names. The first is written that way; the
// others repeat its lines, the area in the draw line aside, so s's block
// and kind selection must stay as they were for the first.
class FullSquares {
 public:
  // next_here: the next record written through s is the next square
  // written here, with no switch of record cell between, so that its
  // first line, an empty one, can go with this one's last lines.
  void Write(RecordWriter& s, bool next_here = false);

 private:
  bool ready_ = false;
  bool empty_written_ = false;  // the empty line that starts this square's record
  const std::string* kind_line_ = nullptr;
  TempLine poly_kind_ = TempLine::kPlain;
  std::string poly_line_;  // written by itself unless plain
  // The plain lines from there on, then the empty line of a record.
  std::string plain_and_empty_;
};

}  // namespace kav
