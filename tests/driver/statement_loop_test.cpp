// The table of statements: which handlers fire for a line, in which order,
// and what CurLine each of them sees.
#include "driver/statement_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statements/input_support.h"
#include "test_support.h"

namespace kav {
namespace {

struct Call {
  std::string handler;
  std::string line;
  bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.handler << "[" << c.line << "]";
}

// Handlers that only record their call; "points" empties the line as the
// point-list handler does.
struct Recorder {
  std::vector<Call> calls;
  Handlers Make() {
    auto rec = [this](const char* name) {
      return [this, name](State& s) { calls.push_back({name, s.lines.CurLine}); };
    };
    Handlers h{rec("coast"), rec("kind"), rec("refpoint"), rec("rrstart"),
               nullptr,      rec("rewrite"), rec("cont"), rec("lineto")};
    h.points = [this](State& s) {
      calls.push_back({"points", s.lines.CurLine});
      s.lines.CurLine.clear();
    };
    return h;
  }
};

struct TableCase {
  const char* line;
  int points_armed;
  std::vector<Call> expected;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class StatementTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(StatementTable, FiresRowsInTableOrder) {
  const TableCase& c = GetParam();
  test::StateFixture f;
  f.s.lines.CurLine = c.line;
  f.s.context.PointsArmed = c.points_armed;
  Recorder r;
  HandleLine(f.s, r.Make());
  EXPECT_EQ(r.calls, c.expected) << "line: " << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StatementTable,
    ::testing::Values(
        // Kind comment rows 2 and 3 both fire for "poly", kind first.
        TableCase{"; Poly Water", 0, {{"kind", "; Poly Water"}, {"coast", "; Poly Water"}}},
        TableCase{"; a lake", 0, {{"kind", "; a lake"}}},
        TableCase{";island", 0, {{"kind", ";island"}}},
        // Substrings count: railroad is a road comment, waterfall a kind comment.
        TableCase{"; railroad", 0, {{"coast", "; railroad"}}},
        TableCase{"; waterfall", 0, {{"kind", "; waterfall"}}},
        // Blanks before the ";" make no comment line: cut, nothing matches.
        TableCase{"  ; Poly Water", 0, {}},
        // Row 1 sees the whole line, before the cut; then rows 2 and 3.
        TableCase{"; coastline poly",
                  0,
                  {{"coast", "; coastline poly"},
                   {"kind", "; coastline poly"},
                   {"coast", "; coastline poly"}}},
        TableCase{"RoadStart( 12 150 0 -80 ) ; coastline",
                  0,
                  {{"coast", "RoadStart( 12 150 0 -80 ) ; coastline"},
                   {"rewrite", "RoadStart( 12 150 0 -80 ) "}}},
        // Other comment lines stop the tests.
        TableCase{"; RefPoint RiverCont", 0, {}},
        TableCase{"; RefPoint RoadCont", 0, {{"coast", "; RefPoint RoadCont"}}},
        // Case does not matter; refpoint inside a label counts.
        TableCase{"REFPOINT( rel :a 1 N47 E8 )", 0, {{"refpoint", "REFPOINT( rel :a 1 N47 E8 )"}}},
        TableCase{"Area( 5 :myrefpointlabel 22 )", 0, {{"refpoint", "Area( 5 :myrefpointlabel 22 )"}}},
        // A point list only after a kind comment, and never on a refpoint line.
        TableCase{"Points( 1", 1, {{"points", "Points( 1"}}},
        TableCase{"Points( 1", 0, {}},
        TableCase{"RefPoint( rel :pts 1 N47 E8 )", 1, {{"refpoint", "RefPoint( rel :pts 1 N47 E8 )"}}},
        // The point-list handler empties the line: nothing after it fires.
        TableCase{"Points( 1 RoadCont( 1 0 1 )", 1, {{"points", "Points( 1 RoadCont( 1 0 1 )"}}},
        TableCase{"RRStart( 6 32 1 0 2 )", 0, {{"rrstart", "RRStart( 6 32 1 0 2 )"}}},
        TableCase{"RiverStart( 2 1 0 2 )", 0, {{"rewrite", "RiverStart( 2 1 0 2 )"}}},
        TableCase{"RoadMoveTo( 2 1 0 2 )", 0, {{"rewrite", "RoadMoveTo( 2 1 0 2 )"}}},
        // "road" is looked for only in comment lines: RoadCont fires row 13 alone.
        TableCase{"RoadCont( 1 0 2 )", 0, {{"cont", "RoadCont( 1 0 2 )"}}},
        TableCase{"RiverCont( 1 0 2 )", 0, {{"cont", "RiverCont( 1 0 2 )"}}},
        TableCase{"RoadLineTo( 1 0 2 3 0 4 )", 0, {{"lineto", "RoadLineTo( 1 0 2 3 0 4 )"}}},
        // areamx stops the continuation rows but not the rows before them.
        TableCase{"AreaMX( RoadCont( 1 0 2 ) )", 0, {}},
        TableCase{"AreaMX( RRStart( 6 32 1 0 2 ) RoadCont( 1 0 2 ) )",
                  0,
                  {{"rrstart", "AreaMX( RRStart( 6 32 1 0 2 ) RoadCont( 1 0 2 ) )"}}},
        // Statements not in the table are ignored.
        TableCase{"Area( 5 +1 10 )", 0, {}},
        TableCase{"", 0, {}}));

TEST(StatementTable, LaterRowsSeeWhatAHandlerLeft) {
  test::StateFixture f;
  f.s.lines.CurLine = "RefPoint( x )";
  Recorder r;
  Handlers h = r.Make();
  h.ref_point = [&](State& s) {
    r.calls.push_back({"refpoint", s.lines.CurLine});
    s.lines.CurLine = " RoadCont( 1 0 2 ) ";
  };
  HandleLine(f.s, h);
  std::vector<Call> expected{{"refpoint", "RefPoint( x )"}, {"cont", " RoadCont( 1 0 2 ) "}};
  EXPECT_EQ(r.calls, expected);
}

TEST(StatementTable, RowsThatFireTogetherKeepTheirOrder) {
  test::StateFixture f;
  f.s.lines.CurLine =
      "RRStart( 1 ) RoadStart( 2 ) RiverStart( 3 ) RoadMoveTo( 4 ) RoadCont( 5 ) "
      "RiverCont( 6 ) RoadLineTo( 7 )";
  f.s.context.PointsArmed = 0;
  Recorder r;
  HandleLine(f.s, r.Make());
  std::vector<std::string> order;
  for (const Call& c : r.calls) order.push_back(c.handler);
  EXPECT_EQ(order, (std::vector<std::string>{"rrstart", "rewrite", "rewrite", "rewrite", "cont",
                                             "cont", "lineto"}));
}

// The source vertices of an outline cost memory for every vertex; the loop
// keeps them only when a hook is there to see the finished outline.
TEST(ReadStatements, KeepsSourceVerticesOnlyForAHookThatSeesThem) {
  for (const bool hooked : {false, true}) {
    test::StateFixture f;
    test::OpenInput(f,
                    "RefPoint( rel :a 1 N47 E8 )\n"
                    "RRStart( 6 32 0 0 0 )\n"
                    "RoadCont( 100 0 0 )\n"
                    "RoadLineTo( 100 0 100 0 0 100 )\n");
    if (hooked) f.s.hooks.OnOutlineFinished = [](const OutlineClip&, int) {};
    ReadStatements(f.s, DefaultHandlers());
    EXPECT_EQ(f.s.source.OutlineLon.size(), hooked ? 4u : 0u) << "hooked: " << hooked;
    EXPECT_EQ(f.s.source.OutlineLat.size(), hooked ? 4u : 0u) << "hooked: " << hooked;
  }
}

}  // namespace
}  // namespace kav
