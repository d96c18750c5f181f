#include "outline/continuation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "clip/clip_support.h"
#include "clip/finish.h"
#include "outline/densify.h"
#include "outline/start.h"
#include "statements/input_support.h"
#include "statements/refpoint.h"

namespace kav {
namespace {

using test::OpenInput;
using test::ReadStatement;
using test::SetReference;
using test::StateFixture;

// Fine-grid line positions: GridDiv x 24576 columns around the globe,
// GridDiv x 16384 rows from pole to pole.
double ColumnLon(double column) { return column * 360 / (8 * 24576.0); }
double RowLat(double row) { return row * 180 / (8 * 16384.0); }

struct Segment {
  const char* name;
  double col_from, row_from, col_to, row_to;
  // Lines that get an intermediate point, in travel order.
  std::vector<double> columns;  // points on column lines
  std::vector<double> rows;     // points on row lines
};

TEST(Densify, AddsPointsOnTheDominantGridLines) {
  const Segment cases[] = {
      {"eastward 10.2 to 13.4", 10.2, 5.1, 13.4, 5.3, {11, 12}, {}},
      {"eastward 10.6 to 13.4: one candidate is too few", 10.6, 5.1, 13.4, 5.3, {}, {}},
      {"westward 13.4 to 10.2", 13.4, 5.1, 10.2, 5.3, {12, 11}, {}},
      {"eastward onto line 13, which is not used", 10.2, 5.1, 13.0, 5.3, {11, 12}, {}},
      {"northward along a meridian", 7.3, 10.2, 7.3, 15.4, {}, {11, 12, 13, 14}},
      {"southward along a meridian", 7.3, 15.4, 7.3, 10.2, {}, {14, 13, 12, 11}},
      {"as many columns as rows: the columns", 10.2, 20.2, 15.4, 25.4, {11, 12, 13, 14}, {}},
      {"more rows than columns", 10.2, 20.2, 12.4, 26.4, {}, {21, 22, 23, 24, 25}},
      {"south-westward, rows dominate", 12.4, 26.4, 10.2, 20.2, {}, {25, 24, 23, 22, 21}},
      {"on the previous vertex", 10.2, 5.1, 10.2, 5.1, {}, {}},
      {"across longitude 0 westward", 2.4, 1.1, -2.4, 1.2, {1, 0, -1}, {}},
  };
  for (const Segment& c : cases) {
    SCOPED_TRACE(c.name);
    StateFixture f;
    State& s = f.s;
    s.trace.XStaPos1 = ColumnLon(c.col_from);
    s.trace.YStaPos1 = RowLat(c.row_from);
    s.cont.XContPos = ColumnLon(c.col_to);
    s.cont.YContPos = RowLat(c.row_to);
    Densify(s.grid.GridDiv, s.trace, s.cont, s.points);
    const std::size_t n = c.columns.size() + c.rows.size();
    ASSERT_EQ(s.cont.jj, static_cast<int>(n));
    for (std::size_t k = 0; k < c.columns.size(); ++k) {
      const double lon = s.points.XPunkt[static_cast<long>(k + 1)];
      const double lat = s.points.YPunkt[static_cast<long>(k + 1)];
      EXPECT_EQ(lon, ColumnLon(c.columns[k]));
      // On the segment's line.
      const double t = (lon - s.trace.XStaPos1) / (s.cont.XContPos - s.trace.XStaPos1);
      EXPECT_NEAR(lat, s.trace.YStaPos1 + t * (s.cont.YContPos - s.trace.YStaPos1), 1e-12);
    }
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
      const double lon = s.points.XPunkt[static_cast<long>(k + 1)];
      const double lat = s.points.YPunkt[static_cast<long>(k + 1)];
      EXPECT_EQ(lat, RowLat(c.rows[k]));
      if (s.cont.XContPos == s.trace.XStaPos1) {
        EXPECT_EQ(lon, s.trace.XStaPos1);
      } else {
        const double t = (lat - s.trace.YStaPos1) / (s.cont.YContPos - s.trace.YStaPos1);
        EXPECT_NEAR(lon, s.trace.XStaPos1 + t * (s.cont.XContPos - s.trace.XStaPos1), 1e-12);
      }
    }
  }
}

TEST(OrderPoints, SelectionSortLetsTheLaterOfEqualKeysWin) {
  StateFixture f;
  State& s = f.s;
  s.cont.jj = 3;
  // Eastward, equal longitudes: position 1 takes the last of the three,
  // position 2 the later of the remaining two.
  s.trace.XStaPos1 = 0;
  s.cont.XContPos = 1;
  for (int k = 1; k <= 3; ++k) s.points.XPunkt[k] = 0.5;
  s.points.YPunkt[1] = 1;
  s.points.YPunkt[2] = 2;
  s.points.YPunkt[3] = 3;
  OrderPoints(s.trace, s.cont, s.points);
  EXPECT_EQ(s.points.YPunkt[1], 3);
  EXPECT_EQ(s.points.YPunkt[2], 1);
  EXPECT_EQ(s.points.YPunkt[3], 2);
}

TEST(OrderPoints, SortsByTheKeyOfTheTravelDirection) {
  StateFixture f;
  State& s = f.s;
  s.cont.jj = 3;
  // Westward: largest longitude first, latitudes move along.
  s.trace.XStaPos1 = 1;
  s.cont.XContPos = 0;
  const double lon[] = {0.2, 0.7, 0.5};
  for (int k = 1; k <= 3; ++k) {
    s.points.XPunkt[k] = lon[k - 1];
    s.points.YPunkt[k] = 10 * lon[k - 1];
  }
  OrderPoints(s.trace, s.cont, s.points);
  EXPECT_EQ(s.points.XPunkt[1], 0.7);
  EXPECT_EQ(s.points.XPunkt[2], 0.5);
  EXPECT_EQ(s.points.XPunkt[3], 0.2);
  EXPECT_EQ(s.points.YPunkt[1], 7);
  EXPECT_EQ(s.points.YPunkt[3], 2);

  // Along a meridian northward: the latitudes alone are sorted.
  s.trace.XStaPos1 = s.cont.XContPos = 4;
  s.trace.YStaPos1 = 0;
  s.cont.YContPos = 1;
  const double lat[] = {0.6, 0.1, 0.3};
  for (int k = 1; k <= 3; ++k) {
    s.points.XPunkt[k] = 20 + k;
    s.points.YPunkt[k] = lat[k - 1];
  }
  OrderPoints(s.trace, s.cont, s.points);
  EXPECT_EQ(s.points.YPunkt[1], 0.1);
  EXPECT_EQ(s.points.YPunkt[2], 0.3);
  EXPECT_EQ(s.points.YPunkt[3], 0.6);
  EXPECT_EQ(s.points.XPunkt[1], 21);
  EXPECT_EQ(s.points.XPunkt[3], 23);

  // Southward: largest latitude first.
  s.trace.YStaPos1 = 1;
  s.cont.YContPos = 0;
  OrderPoints(s.trace, s.cont, s.points);
  EXPECT_EQ(s.points.YPunkt[1], 0.6);
  EXPECT_EQ(s.points.YPunkt[3], 0.1);
}

// A fixture with an outline started at the reference point.
struct Traced {
  StateFixture f;
  State& s = f.s;
  explicit Traced(const std::string& input, double lat = 47.4990, double lon = 8.5034,
                  const std::string& start = "RRStart( 6 32 0 0 0 )") {
    OpenInput(f, start + "\n" + input);
    SetReference(s, lat, lon);
    ReadStatement(f);
    StartOutline(s);
  }
  void Continue() {
    ReadStatement(f);
    ContinueOutline(s);
  }
};

TEST(ContinueOutline, ASegmentOfMoreThanOneDegreeGetsAllItsPoints) {
  // 150 km eastward on the equator: about 1.35 degrees, over 700 columns.
  Traced t("RoadCont( 150000 0 0 )\n", 0.0001, 0.001);
  t.Continue();
  State& s = t.s;
  const double u_from = 8 * 0.001 * 24576 / 360;
  const double u_to = 8 * s.cont.XContPos * 24576 / 360;
  const long first = static_cast<long>(std::floor(u_from + 0.5)) + 1;
  const long last = static_cast<long>(std::floor(u_to)) - 1;
  ASSERT_GT(last - first + 1, 500);
  ASSERT_EQ(s.cont.jj, last - first + 1);
  for (long k = first; k <= last; ++k) {
    ASSERT_EQ(s.points.XPunkt[k - first + 1], ColumnLon(static_cast<double>(k)));
    ASSERT_EQ(s.points.YPunkt[k - first + 1], 0.0001);
  }
  EXPECT_EQ(s.trace.XStaPos1, s.cont.XContPos);
  EXPECT_EQ(s.source.OutlineLon.size(), 2u);
}

TEST(ContinueOutline, AVertexOnThePreviousOneAddsADuplicate) {
  Traced t("RoadCont( 0 5 0 )\n");
  t.Continue();
  State& s = t.s;
  ASSERT_EQ(s.record.iStu2, 2);
  EXPECT_EQ(s.poly.PolyX[2], s.poly.PolyX[1]);
  EXPECT_EQ(s.poly.PolyY[2], s.poly.PolyY[1]);
}

TEST(ContinueOutline, ReadsTheFirstAndThirdArgument) {
  // Two arguments: the second is the altitude, y reads as 0. Odd text reads as 0.
  struct Case {
    const char* line;
    float x, y;
  } cases[] = {
      {"RoadCont( 120 7 -80 )", 120, -80},
      {"RiverCont(120 7\t-80)", 120, -80},
      {"RoadCont( 120 7 )", 120, 0},
      {"RoadCont( abc 7 x1 )", 0, 0},
      {"RoadCont( 1e999 7 -1e999 )", 0, 0},
      {"RoadCont( )", 0, 0},
      {"RoadCont( 12.5e1 0 -3 ) junk", 125, -3},
  };
  for (const Case& c : cases) {
    Traced t(std::string(c.line) + "\n");
    t.Continue();
    EXPECT_EQ(t.s.cont.Xcont, c.x) << c.line;
    EXPECT_EQ(t.s.cont.YCont, c.y) << c.line;
    EXPECT_EQ(t.s.source.OutlineLon.size(), 2u) << c.line;
    EXPECT_TRUE(t.f.con.diagnostics.empty()) << c.line;
  }
}

TEST(ContinueOutline, UsesTheNewReferenceButTheStartsMetreScale) {
  StateFixture f;
  OpenInput(f,
            "RefPoint( rel :a 1 N47.5 E8.5 )\n"
            "RRStart( 6 32 0 0 0 )\n"
            "RefPoint( rel :b 2 N47.5001 E8.5002 )\n"
            "RoadCont( 10 0 5 )\n");
  test::HandleAll(f);
  const State& s = f.s;
  const double ref = std::cos(static_cast<double>(3.1415927f) * 47.5 / 180) * s.grid.MetPerDegLon;
  EXPECT_EQ(s.trace.MetPerDegLonRef, ref);
  EXPECT_DOUBLE_EQ(s.trace.XStaPos1, 20 / ref + 8.5002);
  EXPECT_DOUBLE_EQ(s.trace.YStaPos1, 10 / s.grid.MetPerDegLat + 47.5001);
  // The flush at the second RefPoint ended the first piece; the next piece
  // begins at the vertex before it, the start.
  ASSERT_EQ(s.source.OutlineLon.size(), 2u);
  EXPECT_EQ(s.source.OutlineLon[0], 8.5);
  EXPECT_EQ(s.source.OutlineLon[1], s.trace.XStaPos1);
}

TEST(ContinueOutline, IgnoresAContinuationBeforeAnyStart) {
  StateFixture f;
  OpenInput(f, "; x\nRoadCont( 10 0 10 )\n");
  SetReference(f.s, 47.5, 8.5);
  ReadStatement(f);
  ReadStatement(f);
  ContinueOutline(f.s);
  EXPECT_EQ(f.s.record.iStu2, 0);
  EXPECT_EQ(f.s.trace.XStaPos1, 0);
  EXPECT_TRUE(f.s.source.OutlineLon.empty());
  ASSERT_EQ(f.con.diagnostics.size(), 1u);
  EXPECT_NE(f.con.diagnostics[0].find("in.sca:2:"), std::string::npos) << f.con.diagnostics[0];
}

TEST(ContinueOutline, RefusesAVertexBeyondTheGlobe) {
  Traced t("RoadCont( 3e38 0 3e38 )\nRoadCont( 1e30 0 0 )\nRoadCont( 10 0 10 )\n");
  t.s.ref.SFaktor = 10;  // 3e38 x 10 is beyond the single range
  t.Continue();
  t.Continue();
  EXPECT_EQ(t.s.record.iStu2, 1);
  EXPECT_EQ(t.f.con.diagnostics.size(), 2u);
  // The trace goes on from the last vertex placed.
  t.Continue();
  EXPECT_EQ(t.s.source.OutlineLon.size(), 2u);
  EXPECT_TRUE(std::isfinite(t.s.trace.XStaPos1));
}

// Gives the trace 318 points in its area, as if traced before.
void TraceInTheArea(State& s) {
  const std::int64_t x0 = s.clip.TraceCol * 255, y0 = s.clip.TraceRow * 255;
  for (int k = 2; k <= 318; ++k) {
    s.traced.TraceX.push_back(x0 + 100 + k % 2);
    s.traced.TraceY.push_back(y0 + 100);
    s.traced.TraceLimited.push_back(1);
  }
  s.record.iStu2 = 318;
}

// The vertex counts of the records in TEMP.TMP, in order.
std::vector<int> RecordSizes(Traced& t) {
  t.f.files.Close(kRecordsFile);
  std::vector<int> sizes;
  for (const test::Record& r : test::ReadTemp(t.f.dir.Read("TEMP.TMP")).records)
    sizes.push_back(static_cast<int>(r.points.size()));
  return sizes;
}

TEST(ContinueOutline, WritesARecordBeforeAnIntermediatePointBeyond317) {
  // Inside the area around the reference point: 800 m east crosses several
  // fine-grid columns, so intermediate points come before the vertex.
  Traced t("RoadCont( 400 0 0 )\nRoadCont( 400 0 1 )\n", 47.4990, 8.5034,
           "RRStart( 6 32 -400 0 0 )");
  State& s = t.s;
  TraceInTheArea(s);
  t.Continue();
  ASSERT_GT(s.cont.jj, 2);
  EXPECT_LE(s.place.XCellP, 255);
  EXPECT_EQ(s.clip.TraceLeft, 0);
  FinishOutline(s, 0);
  // A record of the first 317 points went out before the first intermediate
  // point; its last point and the one left over begin the next, then come
  // the intermediate points and the vertex.
  EXPECT_EQ(RecordSizes(t), (std::vector<int>{317, 2 + s.cont.jj + 1}));
}

TEST(ContinueOutline, TheVertexItselfNeverCausesARecord) {
  Traced t("RoadCont( 0 0 1 )\n");
  State& s = t.s;
  TraceInTheArea(s);
  t.Continue();
  EXPECT_EQ(s.cont.jj, 0);
  EXPECT_EQ(s.record.iStu2, 319);
  ASSERT_EQ(s.traced.TraceLimited.size(), 319u);
  EXPECT_EQ(s.traced.TraceLimited.back(), 0);
  // The piece of 319 points is written whole at the finish: 317 and the
  // rest, which begins at the last vertex written.
  FinishOutline(s, 0);
  EXPECT_EQ(RecordSizes(t), (std::vector<int>{317, 3}));
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

// The selection sort as written: for each position the extreme key among
// the rest, the later of equal keys, exchanged into place.
std::vector<std::pair<double, double>> PlainSelectionSort(std::vector<std::pair<double, double>> v,
                                                          bool smallest_first) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::size_t best = i;
    for (std::size_t j = i + 1; j < v.size(); ++j) {
      const bool better_or_equal =
          smallest_first ? v[j].first <= v[best].first : v[j].first >= v[best].first;
      if (better_or_equal) best = j;
    }
    std::swap(v[i], v[best]);
  }
  return v;
}

TEST(OrderPoints, MatchesThePlainSelectionSortOnKeysWithManyTies) {
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % 6;
  };
  for (int round = 0; round < 40; ++round) {
    const bool eastward = round % 2 == 0;
    StateFixture f;
    State& s = f.s;
    s.trace.XStaPos1 = eastward ? 0 : 1;
    s.cont.XContPos = eastward ? 1 : 0;
    s.cont.jj = 5 + round * 3;
    std::vector<std::pair<double, double>> points;
    for (int k = 1; k <= s.cont.jj; ++k) {
      s.points.XPunkt[k] = 0.1 * static_cast<double>(next());
      s.points.YPunkt[k] = k;
      points.emplace_back(s.points.XPunkt[k], s.points.YPunkt[k]);
    }
    OrderPoints(s.trace, s.cont, s.points);
    const auto want = PlainSelectionSort(points, eastward);
    for (int k = 1; k <= s.cont.jj; ++k) {
      ASSERT_EQ(s.points.XPunkt[k], want[static_cast<std::size_t>(k - 1)].first)
          << round << " " << k;
      ASSERT_EQ(s.points.YPunkt[k], want[static_cast<std::size_t>(k - 1)].second)
          << round << " " << k;
    }
  }
}

TEST(Densify, ALongNearlyNorthSouthSegmentStaysFast) {
  // 180 degrees southward and 5e-11 degrees east: some 131 000 rows, whose
  // longitudes differ by less than their last bit, so most of them are equal
  // or out of order and the sort has to move them.
  StateFixture f;
  State& s = f.s;
  s.trace.XStaPos1 = 100;
  s.trace.YStaPos1 = 90;
  s.cont.XContPos = 100 + 5e-11;
  s.cont.YContPos = -90;
  Densify(s.grid.GridDiv, s.trace, s.cont, s.points);
  ASSERT_GT(s.cont.jj, 100000);
  // In travel order: eastward, so the longitudes never decrease.
  for (int k = 1; k < s.cont.jj; ++k) ASSERT_LE(s.points.XPunkt[k], s.points.XPunkt[k + 1]) << k;
  // The exchanges lose no point: every row from 65535 down to -65535 is there once.
  ASSERT_EQ(s.cont.jj, 131071);
  std::vector<double> lats;
  for (int k = 1; k <= s.cont.jj; ++k) lats.push_back(s.points.YPunkt[k]);
  std::sort(lats.begin(), lats.end());
  for (int k = 0; k < s.cont.jj; ++k)
    ASSERT_EQ(lats[static_cast<std::size_t>(k)], RowLat(k - 65535));
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

TEST(ContinueOutline, ThePolygonListGrowsBeyond500Vertices) {
  // Short segments inside one area add vertices only, without the record
  // limit, so the trace runs past 500 points.
  std::string input = "RRStart( 6 32 0 0 0 )\n";
  for (int k = 1; k <= 600; ++k) input += "RoadCont( " + std::to_string(k % 2 * 10) + " 0 0 )\n";
  StateFixture f;
  OpenInput(f, input);
  SetReference(f.s, 47.4990, 8.5034);
  test::HandleAll(f);
  State& s = f.s;
  ASSERT_EQ(s.record.iStu2, 601);
  const test::Pts traced = test::TracedPoints(s);
  ASSERT_EQ(traced.size(), 601u);
  // Vertex 600 is 10 m east, vertex 601 back on the start.
  EXPECT_EQ(traced[599], traced[1]);
  EXPECT_EQ(traced[600], traced[0]);
  EXPECT_GT(traced[599].x, traced[600].x);
}

}  // namespace
}  // namespace kav
