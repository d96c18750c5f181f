// Polygon records: one piece of an outline inside one area, written to TEMP.TMP.
#pragma once

#include "lwm/lwm_parts.h"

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

}  // namespace kav
