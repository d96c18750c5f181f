// Polygon records: rounding and stripping of the vertices, the closing
// vertex, the two polygon line forms and the split of long pieces.
#include "lwm/polygon_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "clip/finish.h"
#include "lwm/record_log.h"
#include "lwm/temp_index.h"
#include "lwm/whole_number.h"
#include "platform/run_error.h"
#include "test_support.h"

namespace kav {
namespace {

using Lines = std::vector<std::string>;
using Points = std::vector<std::pair<float, float>>;

struct RecordFixture : test::StateFixture {
  RecordFixture() { files.Create(kRecordsFile, "TEMP.TMP"); }
  void Set(const Points& p) {
    s.record.iStu2 = static_cast<int>(p.size());
    for (int i = 1; i <= s.record.iStu2; ++i) {
      s.poly.PolyX[i] = p[static_cast<std::size_t>(i - 1)].first;
      s.poly.PolyY[i] = p[static_cast<std::size_t>(i - 1)].second;
    }
  }
  Points Held() {
    Points p;
    for (int i = 1; i <= s.record.iStu2; ++i) p.emplace_back(s.poly.PolyX[i], s.poly.PolyY[i]);
    return p;
  }
  void Pair() {
    WritePolygonHead(s);
    WritePolygonBody(s);
  }
  Lines Temp() {
    files.Close(kRecordsFile);
    return test::CrLfLines(dir.Read("TEMP.TMP"));
  }
};

Points Distinct(int n) {
  // n different vertices, no two neighbours equal and the last unlike the first.
  Points p;
  // x runs from 0 to 255 and then y goes up by one, so vertex 257 is (0, 1). The coordinates are
  // whole numbers, so Strip's rounding cannot make two of them equal.
  for (int i = 0; i < n; ++i) p.emplace_back(static_cast<float>(i % 256), static_cast<float>(i / 256));
  return p;
}

std::string Point(float x, float y) {
  // A minus sign takes the place of the leading blank, as in the records. The cast drops
  // fractions, so this helper fits whole coordinates only.
  auto t = [](float v) { return (v < 0 ? "" : " ") + std::to_string(static_cast<int>(v)); };
  return "      LWMPoint " + t(x) + ", " + t(y);
}

TEST(Strip, RoundsHalvesToEvenAndDropsRepeatedNeighboursOnly) {
  RecordFixture f;
  f.Set({{10.5f, 3}, {10, 3.4f}, {11.5f, 2.5f}, {12, 2}, {12.4f, 1.6f}, {10, 3}, {10, 3}, {10.2f, 2.6f}});
  Strip(f.s.record, f.s.poly);
  // (10,3) (10,3) collapse; (12,2) twice collapses; the later (10,3) is not
  // next to the first one and stays; the last is not compared with the first.
  EXPECT_EQ(f.Held(), (Points{{10, 3}, {12, 2}, {10, 3}}));
}

TEST(Strip, SingleVertexIsLeftAlone) {
  RecordFixture f;
  f.Set({{3.7f, 4.2f}});
  Strip(f.s.record, f.s.poly);
  EXPECT_EQ(f.Held(), (Points{{3.7f, 4.2f}}));
}

TEST(Strip, VertexBeyondTheSixteenBitRangeStopsTheRun) {
  RecordFixture f;
  f.Set({{0, 0}, {40000, 0}, {0, 5}});
  EXPECT_THROW(Strip(f.s.record, f.s.poly), RunError);
}

// Vertices that are all whole 16-bit values already are only stripped;
// any other list is rounded first. Both must give what rounding each
// vertex in turn and dropping repeated neighbours gives.
TEST(Strip, WholeVerticesGiveWhatRoundingEachGives) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Points> lists = {
      {{0, 0}, {-0.0f, 0}, {0, -0.0f}, {5, 5}, {5, 5}, {-0.0f, -0.0f}},
      {{-32768, 32767}, {32767, -32768}, {32767, -32768}, {-1, 1}, {-32768, 32767}},
      {{0.5f, 1.5f}, {2.5f, -0.5f}, {-1.5f, -2.5f}, {0, 2}, {-2, -2}, {-0.4f, 0.4f}},
      {{-32768.5f, 32767.4f}, {-32768.4f, 32766.5f}, {-32768, 32766}, {1e-30f, -1e-30f}},
      {{3, 3}, {32767.5f, 0}},
      {{3, 3}, {-32769, 0}},
      {{3, 3}, {40000, 0}},
      {{3, 3}, {0, nan}},
      {{3, 3}, {-inf, 0}},
  };
  auto reference = [](const Points& p) {
    Points out;
    for (const auto& [x, y] : p) {
      const std::pair<float, float> v(RoundToInt16(x, "x"), RoundToInt16(y, "y"));
      if (out.empty() || out.back() != v) out.push_back(v);
    }
    return out;
  };
  for (const Points& list : lists) {
    // As it is, and with a vertex to round behind it, which leaves the
    // whole list to the rounding.
    for (const bool rounded : {false, true}) {
      Points p = list;
      if (rounded) p.emplace_back(7.5f, 7);
      SCOPED_TRACE(::testing::Message() << p.size() << " vertices" << (rounded ? ", rounded" : ""));
      RecordFixture f;
      f.Set(p);
      Points expected;
      try {
        expected = reference(p);
      } catch (const RunError&) {
        EXPECT_THROW(Strip(f.s.record, f.s.poly), RunError);
        continue;
      }
      Strip(f.s.record, f.s.poly);
      const Points held = f.Held();
      EXPECT_EQ(held, expected);
      // A negative zero is stored as zero, as its rounding gives it.
      for (const auto& [x, y] : held)
        for (const float v : {x, y})
          if (v == 0) {
            EXPECT_FALSE(std::signbit(v)) << x << "," << y;
          }
    }
  }
}

TEST(PolygonRecord, SquareWithClosingVertexGivesTheFullRecord) {
  RecordFixture f;
  f.s.block.KindCur = "; water";
  f.s.place.CelAreaX = 5;
  f.s.place.CelAreaY = 7;
  f.Set({{0, 0}, {255, 0}, {255, 255}, {0, 255}, {0, 0}});
  f.Pair();
  EXPECT_EQ(f.s.record.iStu2, 0);
  EXPECT_EQ(f.Temp(), (Lines{"", "        LWMDataAreaDrawPolygons  1, 3, 1,  5,  7", "; water",
                             "         LWMPoly2  4, 0, 0, -9999, 0", "", "      LWMPoint  0,  0",
                             "      LWMPoint  255,  0", "      LWMPoint  255,  255",
                             "      LWMPoint  0,  255", ""}));
  EXPECT_EQ(f.s.block.Hoehe, "-9999");
  EXPECT_EQ(f.s.block.Frakt, "0");
}

// A full square is taken as stripping leaves it; any list that only
// becomes one by stripping is stripped, and both write the same record and
// leave the vertices as stripping leaves them.
TEST(PolygonRecord, ListsThatStripToTheFullSquareWriteItsRecord) {
  const std::vector<Points> lists = {
      {{0, 0}, {255, 0}, {255, 255}, {0, 255}},
      {{-0.0f, -0.0f}, {255, -0.0f}, {255, 255}, {-0.0f, 255}},
      {{0.4f, -0.4f}, {254.6f, 0}, {255, 255.4f}, {0, 255}},
      {{0, 0}, {255, 0}, {255, 0}, {255, 255}, {0, 255}},
      {{0, 0}, {255, 0}, {255, 255}, {0, 255}, {0, 0}},
  };
  Lines expected;
  for (const Points& list : lists) {
    SCOPED_TRACE(::testing::Message() << list.size() << " vertices from " << list[1].first);
    RecordFixture stripped;
    stripped.Set(list);
    Strip(stripped.s.record, stripped.s.poly);
    DropClosingVertex(stripped.s.record, stripped.s.poly);
    RecordFixture f;
    f.s.block.KindCur = "; water";
    f.Set(list);
    WritePolygonHead(f.s);
    const Points held = f.Held();
    EXPECT_EQ(held, stripped.Held());
    for (const auto& [x, y] : held)
      for (const float v : {x, y})
        if (v == 0) {
          EXPECT_FALSE(std::signbit(v));
        }
    WritePolygonBody(f.s);
    const Lines t = f.Temp();
    if (expected.empty()) expected = t;
    EXPECT_EQ(t, expected);
  }
  ASSERT_EQ(expected.size(), 10u);
  EXPECT_EQ(expected[6], "      LWMPoint  255,  0");
}

TEST(PolygonRecord, CollapsingToTwoVerticesWritesNothing) {
  RecordFixture f;
  f.Set({{10.5f, 3}, {10, 3.4f}, {12, 3}});
  WritePolygonHead(f.s);
  EXPECT_EQ(f.s.record.iStu2, 2);
  WritePolygonBody(f.s);
  EXPECT_EQ(f.s.record.iStu2, 0);
  EXPECT_TRUE(f.Temp().empty());
}

TEST(PolygonRecord, TriangleClosedOnItselfIsDropped) {
  RecordFixture f;
  f.Set({{1, 1}, {9, 1}, {1, 1}});
  f.Pair();
  EXPECT_EQ(f.s.record.iStu2, 0);
  EXPECT_TRUE(f.Temp().empty());
}

TEST(PolygonRecord, PolygonLineFormsBySize) {
  struct Case {
    int n;
    const char* line;
  };
  // Up to 62 vertices the count stands in the line itself. From 63 on the first count is fixed at
  // 63 and the last field holds the excess: 100 gives 37, and 317, the longest record, gives 254.
  const Case cases[] = {
      {3, "         LWMPoly2  3, 0, 0, -9999, 0"},
      {62, "         LWMPoly2  62, 0, 0, -9999, 0"},
      {63, "         LWMPoly2Ex 63, 0, 0, -9999, 0,  0"},
      {100, "         LWMPoly2Ex 63, 0, 0, -9999, 0,  37"},
      {317, "         LWMPoly2Ex 63, 0, 0, -9999, 0,  254"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    RecordFixture f;
    f.Set(Distinct(c.n));
    f.Pair();
    const Lines t = f.Temp();
    // Five lines come before the points and a blank line after them, so n vertices give n + 6
    // lines, with the points at indices 5 to n + 4.
    ASSERT_EQ(t.size(), static_cast<std::size_t>(c.n) + 6);
    EXPECT_EQ(t[3], c.line);
    EXPECT_EQ(t[5], Point(0, 0));
    EXPECT_EQ(t[static_cast<std::size_t>(c.n) + 4], Point(static_cast<float>((c.n - 1) % 256),
                                                          static_cast<float>((c.n - 1) / 256)));
  }
}

// Vertices that stripping leaves as they are write the same record, and
// leave the same state, through the head that skips the stripping.
TEST(PolygonRecord, StrippedHeadWritesWhatTheHeadWrites) {
  const std::vector<Points> lists = {
      {{0, 0}, {255, 0}, {255, 255}, {0, 255}},  // the full square, written from its kept lines
      {{0, 0}, {255, 0}, {255, 255}},
      {{12, 40}, {-3, 7}, {32767, -32768}, {12, 41}},
      Distinct(62),
      Distinct(63),
      Distinct(317),
  };
  for (const Points& p : lists) {
    SCOPED_TRACE(p.size());
    Lines written[2];
    int left[2] = {-1, -1};
    for (const bool stripped : {false, true}) {
      RecordFixture f;
      f.s.block.KindCur = "; lake";
      f.s.place.CelAreaX = 3;
      f.s.place.CelAreaY = 30;
      // Twice, so that a full square's second record comes from its kept lines.
      for (int k = 0; k < 2; ++k) {
        f.Set(p);
        if (stripped)
          WriteStrippedPolygonHead(f.s);
        else
          WritePolygonHead(f.s);
        WritePolygonBody(f.s);
      }
      left[stripped] = f.s.record.iStu2;
      written[stripped] = f.Temp();
    }
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(written[0].size(), 2 * (p.size() + 6));
    EXPECT_EQ(left[1], left[0]);
  }
}

TEST(PolygonRecord, AttributesFollowTheKindLineAndAltitude) {
  struct Case {
    const char* kind_cur;
    const char* kind_prev;
    int kind_sel;
    const char* hoehe;
    const char* frakt;
    const char* kind_line;
    const char* poly_line;
  };
  const Case cases[] = {
      {"; grassland", "", 0, "", "", "; grassland", "         LWMPoly2  3, 0, 1, -9999, 0"},
      {"; water", "", 0, "", "", "; water", "         LWMPoly2  3, 0, 0, -9999, 0"},
      {"; ISLAND Land", "", 0, "120", "64", "; ISLAND Land", "         LWMPoly2  3, 0, 1, 120, 64"},
      {"; water", "; grass poly", 1, "7", "", "; grass poly", "         LWMPoly2  3, 0, 1, 7, 0"},
      {"; water", "; grass poly", 0, "", "3", "; water", "         LWMPoly2  3, 0, 0, -9999, 3"},
      {"", "", 0, "", "", "", "         LWMPoly2  3, 0, 0, -9999, 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind_line);
    RecordFixture f;
    f.s.block.KindCur = c.kind_cur;
    f.s.block.KindPrev = c.kind_prev;
    f.s.block.KindSel = c.kind_sel;
    f.s.block.Hoehe = c.hoehe;
    f.s.block.Frakt = c.frakt;
    f.Set({{1, 1}, {9, 1}, {9, 9}});
    f.Pair();
    const Lines t = f.Temp();
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(t[2], c.kind_line);
    EXPECT_EQ(t[3], c.poly_line);
  }
}

TEST(PolygonRecord, ThreeHundredEighteenSplitsAfterVertex317) {
  // 318 distinct vertices: a record of 317, then vertices 317 and 318 stay.
  RecordFixture f;
  const Points p = Distinct(318);
  f.Set(p);
  f.Pair();
  EXPECT_EQ(f.s.record.Rest, 1);
  EXPECT_EQ(f.Held(), (Points{p[316], p[317]}));
  const Lines t = f.Temp();
  ASSERT_EQ(t.size(), 317u + 6);
  EXPECT_EQ(t[3], "         LWMPoly2Ex 63, 0, 0, -9999, 0,  254");
  EXPECT_EQ(t[321], Point(p[316].first, p[316].second));
}

TEST(PolygonRecord, LongPieceKeepsItsClosingVertexAcrossTheSplit) {
  // 320 vertices whose last equals the first: the closing vertex stays, and
  // the remainder holds old vertices 317..320.
  RecordFixture f;
  Points p = Distinct(319);
  p.push_back(p[0]);
  f.Set(p);
  f.Pair();
  EXPECT_EQ(f.Held(), (Points{p[316], p[317], p[318], p[0]}));
  // The remainder is short enough for the rule again: its closing vertex is
  // not its own first one, so it is written as it is.
  f.Pair();
  EXPECT_EQ(f.s.record.iStu2, 0);
  const Lines t = f.Temp();
  ASSERT_EQ(t.size(), 317u + 6 + 4 + 6);
  EXPECT_EQ(t.back(), "");
  EXPECT_EQ(t[t.size() - 2], Point(0, 0));
  EXPECT_EQ(t[t.size() - 5], Point(p[316].first, p[316].second));
}

TEST(PolygonRecord, ExactlyThreeHundredEighteenWithClosingVertexKeepsIt) {
  RecordFixture f;
  Points p = Distinct(317);
  p.push_back(p[0]);
  f.Set(p);
  f.Pair();
  // Vertex 318 repeats vertex 1, but the rule holds only below 318.
  EXPECT_EQ(f.Held(), (Points{p[316], p[0]}));
}

TEST(PolygonRecord, RepeatedPairsWriteALongPieceAsJoinedRecords) {
  // 700 vertices: records of 317, 317 and 68 vertices, each starting with
  // the last vertex of the one before.
  RecordFixture f;
  const Points p = Distinct(700);
  f.Set(p);
  WriteOpenPolygon(f.s);
  EXPECT_EQ(f.s.record.iStu2, 0);
  const Lines t = f.Temp();
  ASSERT_EQ(t.size(), (317u + 6) * 2 + 68 + 6);
  EXPECT_EQ(t[3], "         LWMPoly2Ex 63, 0, 0, -9999, 0,  254");
  EXPECT_EQ(t[323 + 3], "         LWMPoly2Ex 63, 0, 0, -9999, 0,  254");
  EXPECT_EQ(t[323 + 5], Point(p[316].first, p[316].second));
  EXPECT_EQ(t[646 + 3], "         LWMPoly2Ex 63, 0, 0, -9999, 0,  5");
  EXPECT_EQ(t[646 + 5], Point(p[632].first, p[632].second));
  EXPECT_EQ(t[t.size() - 2], Point(p[699].first, p[699].second));
}

TEST(PolygonRecord, FullSquaresKeepTheirLinesAsAttributesChange) {
  // Full squares are written from lines prepared for the attributes of
  // their polygon line; each must still be its own record, directly and
  // through a record log, with another record and changes of kind line,
  // altitude and fraction between them (two of them give the same polygon
  // line from other texts; one altitude text holds a long word, which puts
  // the polygon line among the lines that are classified).
  struct Step {
    const char* kind;
    const char* hoehe;
    bool square;
    const char* frakt = "";
  };
  const Step steps[] = {
      {"; water", "", true},          {"; water", "", true},
      {"; land", "", true},           {"; water", "12", true},
      {"; water", "12", false},       {"; water", "12", true},
      {"; water", "12", true, "5"},   {"; water", "12", true},
      {"; water", "1, 2", true, "3"}, {"; water", "1", true, "2, 3"},
      {"; water", "Seventeen", true}, {"; water", "", true},
  };
  Lines expected;
  for (std::size_t k = 0; k < std::size(steps); ++k) {
    const Step& st = steps[k];
    const std::string area = " " + std::to_string(k);
    const std::string attr = std::string(st.kind == std::string("; land") ? "1" : "0") + ", " +
                             (*st.hoehe ? st.hoehe : "-9999") + ", " + (*st.frakt ? st.frakt : "0");
    expected.push_back("");
    expected.push_back("        LWMDataAreaDrawPolygons  1, 3, 1, " + area + ",  3");
    expected.push_back(st.kind);
    expected.push_back(std::string("         LWMPoly2 ") + (st.square ? " 4" : " 3") + ", 0, " + attr);
    expected.push_back("");
    if (st.square) {
      for (const auto& [x, y] : Points{{0, 0}, {255, 0}, {255, 255}, {0, 255}})
        expected.push_back(Point(x, y));
    } else {
      for (const auto& [x, y] : Points{{0, 0}, {255, 0}, {255, 255}}) expected.push_back(Point(x, y));
    }
    expected.push_back("");
  }
  for (const bool logged : {false, true}) {
    SCOPED_TRACE(logged ? "through a record log" : "directly");
    RecordFixture f;
    RecordLog log;
    if (logged) f.s.out.Sink = &log;
    for (std::size_t k = 0; k < std::size(steps); ++k) {
      f.s.block.KindCur = steps[k].kind;
      f.s.block.Hoehe = steps[k].hoehe;
      f.s.block.Frakt = steps[k].frakt;
      f.s.place.CelAreaX = static_cast<float>(k);
      f.s.place.CelAreaY = 3;
      if (steps[k].square)
        f.Set({{0, 0}, {255, 0}, {255, 255}, {0, 255}});
      else
        f.Set({{0, 0}, {255, 0}, {255, 255}});
      f.Pair();
      EXPECT_EQ(f.s.record.iStu2, 0);
    }
    if (logged) log.Apply(f.s.Direct());
    EXPECT_EQ(f.Temp(), expected);
    ASSERT_TRUE(f.s.io.book.TempMarks);
    const TempIndex& marks = *f.s.io.book.TempMarks;
    EXPECT_TRUE(marks.complete);
    EXPECT_TRUE(marks.regular);
    // Every draw line is noted where it stands, with the area it names.
    EXPECT_TRUE(marks.draws_noted);
    const std::string temp = f.dir.Read("TEMP.TMP");
    ASSERT_EQ(marks.draws.size(), std::size(steps));
    for (std::size_t k = 0; k < marks.draws.size(); ++k) {
      const TempIndex::Draw& d = marks.draws[k];
      const std::string line =
          "        LWMDataAreaDrawPolygons  1, 3, 1,  " + std::to_string(k) + ",  3\r\n";
      EXPECT_EQ(temp.compare(d.At(), line.size(), line), 0) << k;
      EXPECT_EQ(d.Column(), static_cast<int>(k));
      EXPECT_EQ(d.Row(), 3);
    }
  }
}

// Full squares written in turn from the lines of the first are the records
// the pair of head and body writes for each: the same lines, the same
// notes of the file, the same values left behind, directly and through a
// record log, for a plain polygon line and one that is classified, with
// the kind line of either selection, and with the empty line that starts
// a record written by itself or with the lines before it.
TEST(FullSquares, WriteWhatTheHeadAndBodyWriteForEach) {
  struct Case {
    const char* kind_cur;
    const char* kind_prev;
    int kind_sel;
    const char* hoehe;
    const char* frakt;
  };
  const Case cases[] = {
      {"; water", "", 0, "", ""},
      {"; water", "; grass poly", 1, "12", "5"},
      {"; ISLAND Land", "", 0, "Seventeen", ""},
  };
  for (const Case& c : cases) {
    for (const bool logged : {false, true}) {
      SCOPED_TRACE(std::string(c.kind_cur) + (logged ? ", through a record log" : ", directly"));
      RecordFixture pairs, squares;
      RecordLog pairs_log, squares_log;
      if (logged) {
        pairs.s.out.Sink = &pairs_log;
        squares.s.out.Sink = &squares_log;
      }
      FullSquares written;
      for (RecordFixture* f : {&pairs, &squares}) {
        f->s.block.KindCur = c.kind_cur;
        f->s.block.KindPrev = c.kind_prev;
        f->s.block.KindSel = c.kind_sel;
        f->s.block.Hoehe = c.hoehe;
        f->s.block.Frakt = c.frakt;
      }
      for (int k = 0; k < 5; ++k) {
        for (RecordFixture* f : {&pairs, &squares}) {
          f->s.place.CelAreaX = static_cast<float>(3 * k);
          f->s.place.CelAreaY = static_cast<float>(31 - k);
        }
        pairs.Set({{0, 0}, {255, 0}, {255, 255}, {0, 255}});
        pairs.Pair();
        // The empty line of the next square goes with this one's lines but
        // after the third and the last.
        written.Write(squares.s, k != 2 && k < 4);
        EXPECT_EQ(squares.s.record.iStu2, pairs.s.record.iStu2) << k;
        EXPECT_EQ(squares.s.record.LandFlag, pairs.s.record.LandFlag) << k;
        EXPECT_EQ(squares.s.record.Stripped, pairs.s.record.Stripped) << k;
        EXPECT_EQ(squares.s.record.Rest, pairs.s.record.Rest) << k;
        EXPECT_EQ(squares.s.block.Hoehe, pairs.s.block.Hoehe) << k;
        EXPECT_EQ(squares.s.block.Frakt, pairs.s.block.Frakt) << k;
        EXPECT_EQ(squares.Held(), pairs.Held()) << k;
      }
      if (logged) {
        pairs_log.Apply(pairs.s.Direct());
        squares_log.Apply(squares.s.Direct());
      }
      const Lines expected = pairs.Temp();
      ASSERT_EQ(expected.size(), 5u * 10u);
      EXPECT_EQ(squares.Temp(), expected);
      ASSERT_TRUE(pairs.s.io.book.TempMarks);
      ASSERT_TRUE(squares.s.io.book.TempMarks);
      const TempIndex& want = *pairs.s.io.book.TempMarks;
      const TempIndex& got = *squares.s.io.book.TempMarks;
      EXPECT_EQ(got.complete, want.complete);
      EXPECT_EQ(got.regular, want.regular);
      EXPECT_EQ(got.bytes, want.bytes);
      ASSERT_EQ(got.draws.size(), want.draws.size());
      for (std::size_t k = 0; k < got.draws.size(); ++k) {
        EXPECT_EQ(got.draws[k].At(), want.draws[k].At()) << k;
        EXPECT_EQ(got.draws[k].Column(), want.draws[k].Column()) << k;
        EXPECT_EQ(got.draws[k].Row(), want.draws[k].Row()) << k;
      }
    }
  }
}

}  // namespace
}  // namespace kav
