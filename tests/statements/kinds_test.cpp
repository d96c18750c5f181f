/*
 * Checks how a comment line becomes the pending kind text, once by calling KindComment directly
 * and once by sending a line through the table of statements.
 */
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
  // Without the word INVERT the flag goes back to 0, so it does not carry over from the comment
  // before.
  s.lines.CurLine = "; poly land";
  KindComment(s.lines.CurLine, s.context);
  EXPECT_EQ(s.context.InvertFlag, 0);
  EXPECT_EQ(s.context.KindPending, "; poly land");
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
