#include "statements/kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "statements/input_support.h"

namespace kav {
namespace {

using test::HandleAll;
using test::OpenInput;
using test::StateFixture;

TEST(KindComment, KeepsTheLineArmsThePointListAndNotesInvert) {
  StateFixture f;
  State& s = f.s;
  s.lines.CurLine = "; Poly Water INVERT";
  KindComment(s.lines.CurLine, s.context);
  EXPECT_EQ(s.context.KindPending, "; Poly Water INVERT");
  EXPECT_EQ(s.context.PointsArmed, 1);
  EXPECT_EQ(s.context.InvertFlag, 1);
  s.lines.CurLine = "; poly land";
  KindComment(s.lines.CurLine, s.context);
  EXPECT_EQ(s.context.InvertFlag, 0);
  EXPECT_EQ(s.context.KindPending, "; poly land");
}

// The steps on the part they take, without a run around them: a kind
// comment and a coastline comment in turn, on one context.
TEST(KindComment, OnTheStatementContextAlone) {
  struct Case {
    const char* line;
    bool kind;  // a kind comment, else a coastline comment
    int armed, invert;
  };
  const Case cases[] = {
      {"; poly water", true, 1, 0},
      {"; island land invert", true, 1, 1},
      {"; INVERTED lake", true, 1, 1},
      {"RoadStart( 1 0 0 0 ) ; coastline", false, 1, 1},  // keeps what the kind comment set
      {"; lake", true, 1, 0},
  };
  StatementContext c;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    if (k.kind)
      KindComment(k.line, c);
    else
      CoastComment(k.line, c);
    EXPECT_EQ(c.KindPending, k.line);
    EXPECT_EQ(c.PointsArmed, k.armed);
    EXPECT_EQ(c.InvertFlag, k.invert);
  }
  EXPECT_TRUE(NamesOutlineKind("; Island"));
  EXPECT_FALSE(NamesOutlineKind("; road north"));
}

TEST(CoastComment, KeepsTheWholeLineAsRead) {
  StateFixture f;
  OpenInput(f, "RoadStart( 1 0 0 0 ) ; coastline north\n");
  HandleAll(f);
  EXPECT_EQ(f.s.context.KindPending, "RoadStart( 1 0 0 0 ) ; coastline north");
  EXPECT_EQ(f.s.context.PointsArmed, 0);
}

}  // namespace
}  // namespace kav
