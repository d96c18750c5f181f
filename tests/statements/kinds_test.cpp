/*
 * Feeds comment lines in, once by a direct call and once through the statement table, and checks
 * the text, point-list arming and invert flag they leave in State.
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
  s.CurLine = "; Poly Water INVERT";
  KindComment(s.CurLine, s);
  EXPECT_EQ(s.KindPending, "; Poly Water INVERT");
  EXPECT_EQ(s.PointsArmed, 1);
  EXPECT_EQ(s.InvertFlag, 1);
  s.CurLine = "; poly land";
  KindComment(s.CurLine, s);
  // A later comment without the word clears the flag, so it does not carry over to the next kind.
  EXPECT_EQ(s.InvertFlag, 0);
  EXPECT_EQ(s.KindPending, "; poly land");
}

TEST(CoastComment, KeepsTheWholeLineAsRead) {
  StateFixture f;
  OpenInput(f, "RoadStart( 1 0 0 0 ) ; coastline north\n");
  HandleAll(f);
  EXPECT_EQ(f.s.KindPending, "RoadStart( 1 0 0 0 ) ; coastline north");
  EXPECT_EQ(f.s.PointsArmed, 0);
}

}  // namespace
}  // namespace kav
