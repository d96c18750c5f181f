/*
 * Checks how a start statement becomes the first vertex of an outline: its metre offsets are
 * converted into degrees around the reference point, the vertex is placed in a grid cell, and the
 * polygon list is opened with it. Started runs a single statement through one handler, while the
 * other tests feed whole inputs through the statement loop to see how a start meets the outline
 * before it. The reference point has to be set before the handler runs, since the offsets count
 * from it. Refused starts must leave no open outline behind, so that their continuations are
 * dropped.
 */
#include "outline/start.h"

#include <gtest/gtest.h>

#include <cmath>

#include "clip/clip_support.h"
#include "outline/continuation.h"
#include "outline/grid.h"
#include "statements/input_support.h"

namespace kav {
namespace {

using test::HandleAll;
using test::OpenInput;
using test::ReadStatement;
using test::SetReference;
using test::StateFixture;

// Runs one start statement of the input through the given handler.
struct Started {
  // Declared before s, which is bound to a part of it; members are initialised in the order of
  // their declaration.
  StateFixture f;
  State& s = f.s;
  // The handler works on the statement that ReadStatement has just fetched, so the reading comes
  // after the reference is set and right before the call.
  Started(const std::string& line, void (*handler)(OutlineParts&), double lat = 47.5,
          double lon = 8.5, float scale = 1) {
    OpenInput(f, line + "\n");
    SetReference(s, lat, lon, scale);
    ReadStatement(f);
    handler(s);
  }
};

// RewriteStart puts a number in front of the arguments, 3 for a road and 5 for a river, and then
// traces the start as well. The missing blank after the bracket of RiverStart makes no difference
// to the rewritten line.
TEST(RewriteStart, PutsTheArgumentsIntoTheRRStartPositions) {
  Started road("RoadStart( 12 150 0 -80 )", RewriteStart);
  Started river("RiverStart(12 150 0 -80)", RewriteStart);
  Started move("RoadMoveTo( 12 150 0 -80 )", RewriteStart);
  Started rr("RRStart( 3 12 150 0 -80 )", StartOutline);
  EXPECT_EQ(road.s.lines.CurLine, "     RRStart( 3 12 150 0 -80 )");
  EXPECT_EQ(river.s.lines.CurLine, "     RRStart( 5 12 150 0 -80 )");
  // The inserted number does not move the vertex: all three share the offsets 150 and -80 with the
  // plain RRStart, so even the river with its 5 must match exactly.
  for (const Started* st : {&road, &river, &move}) {
    EXPECT_EQ(st->s.source.OutlineLon, rr.s.source.OutlineLon);
    EXPECT_EQ(st->s.source.OutlineLat, rr.s.source.OutlineLat);
    EXPECT_EQ(st->s.trace.XStaPos1, rr.s.trace.XStaPos1);
    EXPECT_EQ(st->s.trace.YStaPos1, rr.s.trace.YStaPos1);
  }
}

TEST(StartOutline, ConvertsMetresIntoDegrees) {
  // On the equator one degree of longitude is MetPerDegLon metres.
  Started eq("RRStart( 6 32 111319.44 0 -111130.55 )", StartOutline, 0, 10);
  // The cosine of latitude 0 is 1, so the length at the reference equals the one at the equator
  // without any rounding.
  EXPECT_EQ(eq.s.trace.MetPerDegLonRef, eq.s.grid.MetPerDegLon);
  // 111319.44 m are one degree of longitude here, so 10 + 1 = 11. The -111130.55 m are one degree
  // of latitude to the south, 0 - 1 = -1.
  EXPECT_NEAR(eq.s.trace.XStaPos1, 11, 1e-7);
  EXPECT_NEAR(eq.s.trace.YStaPos1, -1, 1e-7);

  // At 60 degrees a degree of longitude is about half as long.
  Started north("RRStart( 6 32 1000 0 0 )", StartOutline, 60, 0);
  EXPECT_NEAR(north.s.trace.MetPerDegLonRef, eq.s.grid.MetPerDegLon / 2, 1e-2);
  // 1000 m divided by half the equator's length per degree is the same as 2000 m divided by the
  // full length.
  EXPECT_NEAR(north.s.trace.XStaPos1, 2000 / eq.s.grid.MetPerDegLon, 1e-9);

  // Arguments 0 put the vertex on the reference point, whatever the scale.
  Started zero("RRStart( 6 32 0 9 0 )", StartOutline, 47.5, 8.5, 7);
  // A zero offset adds nothing, so the comparison can be exact. The 9 between the two zeros must
  // not shift the vertex.
  EXPECT_EQ(zero.s.trace.XStaPos1, 8.5);
  EXPECT_EQ(zero.s.trace.YStaPos1, 47.5);

  // The scale multiplies the offsets.
  Started scaled("RRStart( 6 32 100 0 -40 )", StartOutline, 47.5, 8.5, 2);
  Started plain("RRStart( 6 32 200 0 -80 )", StartOutline, 47.5, 8.5, 1);
  // 100 and -40 at scale 2 give 200 and -80, the arguments of the plain start. Doubling is exact
  // in binary floating point, so no tolerance is needed.
  EXPECT_EQ(scaled.s.trace.XStaPos1, plain.s.trace.XStaPos1);
  EXPECT_EQ(scaled.s.trace.YStaPos1, plain.s.trace.YStaPos1);
}

TEST(StartOutline, PlacesTheStartVertexAndOpensThePolygonList) {
  Started st("RRStart( 6 32 150 0 -80 )", StartOutline);
  const State& s = st.s;
  float xp, yp, xc, yc, ax, ay;
  // The expected placement is worked out from the converted start vertex, separately from what
  // StartOutline stored.
  LocateVertex(s.trace.XStaPos1, s.trace.YStaPos1, xp, yp, xc, yc, ax, ay);
  EXPECT_EQ(s.place.XCell, xc);
  EXPECT_EQ(s.place.YCell, yc);
  // The old and the current cell area both begin with the values of the start vertex, as there is
  // no earlier vertex to differ from.
  EXPECT_EQ(s.place.CelAOldX, ax);
  EXPECT_EQ(s.place.CelAOldY, ay);
  EXPECT_EQ(s.place.CelAreaX, ax);
  EXPECT_EQ(s.place.CelAreaY, ay);
  EXPECT_EQ(s.io.book.XCelOld, xc);
  EXPECT_EQ(s.io.book.YCelOld, yc);
  EXPECT_EQ(s.record.iStu2, 1);
  EXPECT_EQ(test::TracedPoints(s), (test::Pts{{xp, yp}}));
  EXPECT_EQ(s.trace.OutlineOpen, 1);
  EXPECT_EQ(s.clip.OutlineLine, 1);
  ASSERT_EQ(s.source.OutlineLon.size(), 1u);
  EXPECT_EQ(s.source.OutlineLon[0], s.trace.XStaPos1);
  EXPECT_EQ(s.source.OutlineLat[0], s.trace.YStaPos1);
}

TEST(StartOutline, FinishesThePendingOutlineAndSwitchesTheRecordCell) {
  StateFixture f;
  OpenInput(f,
            "RefPoint( rel :a 1 N47.5 E8.5 )\n"
            "RRStart( 6 32 0 0 0 )\n"
            "RoadCont( 100 0 0 )\n"
            "RoadCont( 100 0 100 )\n"
            // 40 km further east: the next cell.
            "RRStart( 6 32 40000 0 0 )\n");
  // The vertex count is taken inside the hook, because the new start replaces the vertices of the
  // outline it finishes.
  std::vector<std::size_t> finished;
  f.s.hooks.OnOutlineFinished = [&](const OutlineClip& st, int) {
    finished.push_back(st.source.OutlineLon.size());
  };
  HandleAll(f);
  const State& s = f.s;
  // Only the first outline is finished here. The second is still pending when HandleAll returns.
  ASSERT_EQ(finished.size(), 1u);
  // The start and its two continuations.
  EXPECT_EQ(finished[0], 3u);
  EXPECT_EQ(s.record.iStu2, 1);
  EXPECT_EQ(s.traced.TraceX.size(), 1u) << "the new outline's trace holds its start";
  EXPECT_EQ(s.block.KindSel, 0);
  EXPECT_EQ(s.io.book.XCelOld, s.place.XCell);
  EXPECT_EQ(s.io.book.YCelOld, s.place.YCell);
  EXPECT_EQ(s.place.XCell, 403);
  EXPECT_EQ(s.clip.OutlineLine, 5);
  EXPECT_EQ(s.source.OutlineLon.size(), 1u);
}

// A start needs five values in RRStart form, so RoadStart with three is one short even after its
// number is inserted. In the last case the first closing bracket ends the arguments, and the -80
// behind it does not count.
TEST(StartOutline, RefusesAStartWithTooFewArguments) {
  const char* lines[] = {
      "RRStart( 6 32 150 0 )", "RRStart( 6 32 150 )",         "RRStart( )",
      "RoadStart( 12 150 0 )", "RRStart( 6 32 150 0 ) -80 )",
  };
  for (const char* line : lines) {
    StateFixture f;
    OpenInput(f,
              "RRStart( 6 32 0 0 0 )\n"
              "RoadCont( 10 0 0 )\n"
              "RoadCont( 10 0 10 )\n" +
                  std::string(line) + "\nRoadCont( 50 0 50 )\n");
    // These inputs have no RefPoint statement, so the reference is set by hand before they are
    // handled.
    SetReference(f.s, 47.5, 8.5);
    int finished = 0;
    f.s.hooks.OnOutlineFinished = [&](const OutlineClip&, int) { ++finished; };
    HandleAll(f);
    const State& s = f.s;
    SCOPED_TRACE(line);
    // Nothing is written for it; the outline before it stays pending, and
    // the continuation after it has no outline to extend.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(s.trace.OutlineOpen, -1);
    // The three vertices of the first outline are still there, and the RoadCont to 50 50 has added
    // none. It also gives no warning of its own, which is why one diagnostic is expected.
    EXPECT_EQ(s.source.OutlineLon.size(), 3u);
    ASSERT_EQ(f.con.diagnostics.size(), 1u);
    EXPECT_NE(f.con.diagnostics[0].find("in.sca:4:"), std::string::npos) << f.con.diagnostics[0];
  }
}

// At a pole a degree of longitude shrinks to nothing, so dividing metres by its length would give
// no usable number. The start is skipped, and the stored values have to remain finite.
TEST(StartOutline, SkipsOutlinesAtAPoleReference) {
  for (const char* pole : {"N90", "S90"}) {
    StateFixture f;
    OpenInput(f, std::string("RefPoint( rel :a 1 ") + pole +
                     " E8.5 )\n"
                     "RRStart( 6 32 100 0 100 )\n"
                     "RoadCont( 200 0 100 )\n"
                     "RoadLineTo( 1 0 1 2 0 2 )\n");
    HandleAll(f);
    const State& s = f.s;
    SCOPED_TRACE(pole);
    EXPECT_EQ(s.trace.OutlineOpen, -1);
    EXPECT_EQ(s.record.iStu2, 0);
    // Still -1, as no cell was entered for the skipped outline.
    EXPECT_EQ(s.io.book.XCelOld, -1);
    EXPECT_TRUE(std::isfinite(s.trace.XStaPos1));
    EXPECT_TRUE(std::isfinite(s.trace.MetPerDegLonRef));
    EXPECT_TRUE(s.source.OutlineLon.empty());
    // One warning for the outline, none for its continuations.
    ASSERT_EQ(f.con.diagnostics.size(), 1u);
    EXPECT_NE(f.con.diagnostics[0].find("in.sca:2:"), std::string::npos);
  }
}

TEST(StartOutline, StartPointsStayWithin0To254) {
  StateFixture f;
  test::CreateTemp(f);
  SetReference(f.s, 47.4990, 8.5034);
  // Uneven steps of 137.3 and 151.9 m give 73 by 66 start points spread over 10 km each way. Every
  // start follows the single-vertex outline of the one before it, since nothing closes them in
  // between.
  for (double x = -5000; x <= 5000; x += 137.3) {
    for (double y = -5000; y <= 5000; y += 151.9) {
      f.s.lines.CurLine = "RRStart( 6 32 " + std::to_string(x) + " 0 " + std::to_string(y) + " )";
      StartOutline(f.s);
      ASSERT_GE(f.s.place.XCellP, 0);
      // One less than the 255 that a vertex coordinate in the output may reach.
      ASSERT_LE(f.s.place.XCellP, 254);
      ASSERT_GE(f.s.place.YCellP, 0);
      ASSERT_LE(f.s.place.YCellP, 254);
    }
  }
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

// The first two outlines lie within a few hundred metres of the reference and share cell 402, so
// their records stand in one block. The third moves to cell 403, which must end the open block
// before the next one starts.
TEST(StartOutline, OpensACellBlockOnlyWhenTheCellChanges) {
  StateFixture f;
  OpenInput(f,
            "RRStart( 6 32 0 0 0 )\nRoadCont( 100 0 0 )\nRoadCont( 100 0 100 )\n"
            "RRStart( 6 32 -100 0 0 )\nRoadCont( -200 0 0 )\nRoadCont( -200 0 -100 )\n"
            // 40 km further east: cell 403.
            "RRStart( 6 32 40000 0 0 )\nRoadCont( 40100 0 0 )\nRoadCont( 40100 0 100 )\n");
  SetReference(f.s, 47.4990, 8.5034);
  f.s.settings.OutName = "OUTPUT.ASM";
  test::RunStatements(f.s, DefaultHandlers());
  // Cell starts, cell ends and records in TEMP.TMP, in order.
  std::vector<std::string> order;
  // Each kind of line is reduced to a short word, so that the comparison covers the order and the
  // cell numbers but not the remaining text.
  for (const std::string& line : test::CrLfLines(f.dir.Read("TEMP.TMP"))) {
    if (line.find("VTPStartCellID") != std::string::npos) order.push_back(line);
    if (line.find(" EQU ") != std::string::npos) order.push_back("end of cell");
    if (line.find("DrawPolygons") != std::string::npos) order.push_back("record");
  }
  // The last outline has no start after it, yet its record and the end of its cell must be there
  // too.
  const std::vector<std::string> want = {
      "VTPStartCellID 0,  402,  120", "record", "record", "end of cell",
      "VTPStartCellID 0,  403,  120", "record", "end of cell"};
  EXPECT_EQ(order, want);
}

}  // namespace
}  // namespace kav
