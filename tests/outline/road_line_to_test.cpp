#include "outline/road_line_to.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_error.h"
#include "outline/continuation.h"
#include "outline/start.h"
#include "statements/input_support.h"

namespace kav {
namespace {

using test::NextInputLine;
using test::OpenInput;
using test::ReadStatement;
using test::SetReference;
using test::StateFixture;

// An outline started at the reference point on the equator, so that a
// vertex x metres east lies at x / MetPerDegLon degrees.
struct LineTo {
  StateFixture f;
  State& s = f.s;
  explicit LineTo(const std::string& input) {
    OpenInput(f, "RRStart( 6 32 0 0 0 )\n" + input);
    SetReference(s, 0, 0);
    ReadStatement(f);
    StartOutline(s);
  }
  void Run() {
    ReadStatement(f);
    RoadLineTo(s);
  }
  // The x offsets in metres of the traced vertices after the start.
  std::vector<double> TracedX() const {
    std::vector<double> xs;
    for (std::size_t k = 1; k < s.source.OutlineLon.size(); ++k)
      xs.push_back(s.source.OutlineLon[k] * s.grid.MetPerDegLon);
    return xs;
  }
};

void ExpectTraced(const LineTo& t, const std::vector<double>& want) {
  std::vector<double> got = t.TracedX();
  // A wrong count ends only this helper, before got is indexed past its end; the calling test goes
  // on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-6) << k;
}

TEST(RoadLineTo, EmitsInWrittenOrderOrInvertOrder) {
  struct Case {
    int invert;
    const char* line;
    std::vector<double> want;
  } cases[] = {
      {0, "RoadLineTo( 10 0 1 20 0 2 30 0 3 )", {10, 20, 30}},
      // Invert: B, A, then C.
      {1, "RoadLineTo( 10 0 1 20 0 2 30 0 3 )", {20, 10, 30}},
      {0, "RoadLineTo( 10 0 1 )", {10}},
      {1, "RoadLineTo( 10 0 1 )", {10}},
      {1, "RoadLineTo( 10 0 1 20 0 2 30 0 3 40 0 4 )", {30, 20, 10, 40}},
      // A last incomplete group is dropped.
      {0, "RoadLineTo( 10 0 1 20 0 2 30 0 )", {10, 20}},
      // but the first one is taken as it is: with no y, which reads as 0.
      {0, "RoadLineTo( 10 )", {10}},
      {1, "RoadLineTo( 10 )", {10}},
  };
  for (const Case& c : cases) {
    LineTo t(std::string(c.line) + "\n");
    t.s.context.InvertFlag = c.invert;
    t.Run();
    SCOPED_TRACE(c.line);
    ExpectTraced(t, c.want);
    EXPECT_EQ(t.s.context.InvertFlag, 0);
  }
}

TEST(RoadLineTo, GeneratesContinuationsWithAltitudeZero) {
  for (int invert : {0, 1}) {
    SCOPED_TRACE(invert);
    LineTo t("RoadLineTo( 10 5 1 20 7 2 )\n");
    t.s.context.InvertFlag = invert;
    t.Run();
    EXPECT_EQ(t.s.lines.CurLine, "RoadCont( 20 0 2 ) ");
    EXPECT_EQ(t.s.cont.nLineTo, 2);
    // The fields are kept for the inverted order only; the written order
    // takes each vertex as its fields are cut.
    if (invert == 1) {
      EXPECT_EQ(t.s.points.XLineTo[1], "10 ");
      EXPECT_EQ(t.s.points.YLineTo[1], "1 ");
    }
  }
}

TEST(RoadLineTo, ACompleteLineReadsNoFurtherLines) {
  LineTo t("RoadLineTo( 10 0 1 )\nnext\n");
  t.Run();
  EXPECT_EQ(NextInputLine(t.f), "next");
}

TEST(RoadLineTo, CollectsUpToTheClosingLineOutsideComments) {
  LineTo t(
      "RoadLineTo( 10 0 1\n"
      " 20 0 2 ; not yet )\n"
      " 30 0 3\n"
      " 40 0 4 )\n"
      "next\n");
  // The bracket behind the semicolon on the second line does not end the list; the one on the
  // fourth line does, and the line after it stays unread.
  t.Run();
  ExpectTraced(t, {10, 20, 30, 40});
  EXPECT_EQ(NextInputLine(t.f), "next");
}

TEST(RoadLineTo, ThePointListsClosingTextGoesLast) {
  LineTo t(" 20 0 2\n 30 0 3 )\n RoadLineTo( 50 0 5\n 60 0 6 )\n");
  t.s.lines.CurLine = " RoadLineTo( ";
  t.s.context.FirstPoint = " 10 0 1";
  RoadLineToFrom(t.s, 2);
  ExpectTraced(t, {20, 30, 10});
  EXPECT_EQ(t.s.context.FirstPoint, "");
  // A statement of the source gets no closing text.
  t.Run();
  ExpectTraced(t, {20, 30, 10, 50, 60});
}

TEST(RoadLineTo, ListsGrowBeyond200Vertices) {
  std::string line = "RoadLineTo(";
  std::vector<double> want;
  for (int k = 1; k <= 250; ++k) {
    line += " " + std::to_string(k) + " 0 " + std::to_string(k % 7);
    want.push_back(k);
  }
  LineTo t(line + " )\n");
  t.Run();
  EXPECT_EQ(t.s.cont.nLineTo, 250);
  ExpectTraced(t, want);
}

TEST(RoadLineTo, EndOfInputWhileCollectingNamesTheStatementLine) {
  LineTo t("RoadLineTo( 10 0 1\n 20 0 2\n");
  try {
    t.Run();
    ADD_FAILURE() << "no error at the end of the input";
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find("in.sca:2:"), std::string::npos) << e.what();
  }
}

TEST(RoadLineTo, WithoutAnOutlineOrVerticesNothingIsTraced) {
  StateFixture f;
  OpenInput(f, "RoadLineTo( 10 0 1 20 0 2 )\n");
  f.s.context.InvertFlag = 1;
  ReadStatement(f);
  RoadLineTo(f.s);
  EXPECT_TRUE(f.s.source.OutlineLon.empty());
  EXPECT_EQ(f.s.record.iStu2, 0);
  EXPECT_EQ(f.s.context.InvertFlag, 0);
  ASSERT_EQ(f.con.diagnostics.size(), 1u);
  EXPECT_NE(f.con.diagnostics[0].find("in.sca:1:"), std::string::npos);

  LineTo t("RoadLineTo( )\n");
  t.Run();
  EXPECT_TRUE(t.TracedX().empty());
  EXPECT_EQ(t.f.con.diagnostics.size(), 1u);
}

// A RoadLineTo has no vertex when nothing stands between the blank behind
// its "(" and the first ")" behind that blank, or when no ")" follows it.
TEST(RoadLineTo, WithoutAFieldBeforeItsClosingItHasNoVertex) {
  struct Case {
    const char* statement;
    bool vertices;
  } cases[] = {
      {"RoadLineTo( )", false},     {"RoadLineTo( ) 10 0 1 )", false}, {"RoadLineTo()", false},
      {"Q)( 10 0 1 20", false},     {"Q)( 10 0 1 ) 20", true},         {"RoadLineTo( 10 )", true},
      {"RoadLineTo(10 0 1)", true}, {"RoadLineTo( x)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    LineTo t(std::string(c.statement) + "\n");
    t.Run();
    EXPECT_EQ(!t.TracedX().empty(), c.vertices);
    const bool warned =
        test::HasDiagnostic(t.f.con, "kavelor: warning: in.sca:2: RoadLineTo without");
    EXPECT_EQ(warned, !c.vertices);
  }
}

TEST(RoadLineTo, VerticesAreThoseOfTheContinuationStatementsItStandsFor) {
  // Each vertex is traced as "RoadCont( X 0 Y ) " would be, whatever the
  // number text: signs, exponents, stray points and text that is no number.
  const std::vector<std::string> fields = {"12.5", "-3",   "1e2", "+7", "0.25", "x9", "2.5e-1",
                                           "-0",   "6..1", "+-1", "8E1", "1e",  ".5", "5."};
  std::string list, conts;
  for (std::size_t k = 0; k + 1 < fields.size(); ++k) {
    const std::string& x = fields[k];
    const std::string& y = fields[fields.size() - 1 - k];
    list += x + " 0 " + y + " ";
    conts += "RoadCont( " + x + " 0 " + y + " )\n";
  }
  LineTo by_list("RoadLineTo( " + list + ")\n");
  by_list.Run();
  LineTo by_conts(conts);
  for (std::size_t k = 0; k + 1 < fields.size() && !by_conts.s.io.files.AtEnd(kInputFile); ++k) {
    ReadStatement(by_conts.f);
    ContinueOutline(by_conts.s);
  }
  ASSERT_GT(by_conts.s.source.OutlineLon.size(), 1u);
  EXPECT_EQ(by_list.s.source.OutlineLon, by_conts.s.source.OutlineLon);
  EXPECT_EQ(by_list.s.source.OutlineLat, by_conts.s.source.OutlineLat);
  ASSERT_EQ(by_list.s.record.iStu2, by_conts.s.record.iStu2);
  for (int k = 1; k <= by_list.s.record.iStu2; ++k) {
    EXPECT_EQ(by_list.s.poly.PolyX[k], by_conts.s.poly.PolyX[k]) << k;
    EXPECT_EQ(by_list.s.poly.PolyY[k], by_conts.s.poly.PolyY[k]) << k;
  }
}

// The written order takes each vertex as its fields are cut, the inverted
// order from the fields kept: both must see the same vertices, the second
// one as the first but for the last vertex taken in reverse, with the same
// warnings, whatever odd fields the statement holds.
TEST(RoadLineTo, TheInvertedOrderHoldsTheVerticesOfTheWrittenOne) {
  const char* statements[] = {
      "RoadLineTo( 10 0 1 20 0 2 30 0 3 40 0 4 )",
      "RoadLineTo( 10 0 1 )",
      "RoadLineTo( 10 0 )",
      "RoadLineTo( 10 )",
      "RoadLineTo( 10 0 1 20 0 2 30 )",
      "RoadLineTo( 10 0 1 20 0 2 30 0 )",
      "RoadLineTo( 10 0 (1 2(0 0 2 30 0 3 )",
      "RoadLineTo( 10 0 1 ) 20 0 2 )",
      "RoadLineTo( 10 0 1 9e30 0 2 30 0 1e30 40 0 4 )",
      "RoadLineTo 10 0 1  20\t0 2   30 0 3 )",
      "RoadLineTo(10\t0\t1 20 0 2)",
      "RoadLineTo( 10 0 1\n 20 0 2 ; ) c\n 30 0 3 ) 40 0 4 )",
  };
  using Vertices = std::vector<std::pair<double, double>>;
  struct Traced {
    Vertices vertices;
    std::vector<std::string> diagnostics;
  };
  auto trace = [](const char* statement, int invert) {
    LineTo t(std::string(statement) + "\n");
    t.s.context.InvertFlag = invert;
    t.Run();
    Traced r{{}, t.f.con.diagnostics};
    for (std::size_t k = 1; k < t.s.source.OutlineLon.size(); ++k)
      r.vertices.emplace_back(t.s.source.OutlineLon[k], t.s.source.OutlineLat[k]);
    return r;
  };
  for (const char* statement : statements) {
    SCOPED_TRACE(statement);
    const Traced written = trace(statement, 0);
    const Traced inverted = trace(statement, 1);
    ASSERT_FALSE(written.vertices.empty());
    Vertices want(written.vertices.rbegin() + 1, written.vertices.rend());
    want.push_back(written.vertices.back());
    EXPECT_EQ(inverted.vertices, want);
    EXPECT_EQ(inverted.diagnostics, written.diagnostics);
  }
}

}  // namespace
}  // namespace kav
