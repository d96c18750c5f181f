#include "statements/complete_statement.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_error.h"
#include "statements/input_support.h"

namespace kav {
namespace {

using test::NextInputLine;
using test::OpenInput;
using test::ReadStatement;
using test::StateFixture;

TEST(CompleteStatement, BringsOneLineIntoNormalForm) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"RRStart( 6 32 1 0 2 )", "RRStart( 6 32 1 0 2 )"},
      // No blank after "(", TABs between arguments, no blank before ")".
      {"RRStart(6 32 1\t\t0 2)", "RRStart( 6 32 1 0 2 )"},
      {"RoadCont(  1    0\t 2   )", "RoadCont( 1 0 2 )"},
      {"RoadCont(\t1 0 2)", "RoadCont( 1 0 2 )"},
      // Text in front of the first "(" keeps its TABs and blank runs.
      {"Road\t\tCont  (1 2)", "Road\t\tCont  ( 1 2 )"},
      // Only the first "(" and the first ")" are treated.
      {"A(1 (2) 3)", "A( 1 (2 ) 3)"},
      // No "(": one leading blank, nothing else changes.
      {"abc  def\t)", " abc  def\t )"},
      {" abc )", " abc )"},
      // "(" as the last character gets its blank appended.
      {"x) (", "x ) ( "},
  };
  for (const Case& c : cases) {
    StateFixture f;
    f.s.lines.CurLine = c.in;
    CompleteStatement(f.s);
    EXPECT_EQ(f.s.lines.CurLine, c.out) << "from: " << c.in;
    // The normal form is a fixed point: a second call changes nothing.
    CompleteStatement(f.s);
    EXPECT_EQ(f.s.lines.CurLine, c.out) << "second pass from: " << c.in;
  }
}

TEST(CompleteStatement, JoinsFollowingLinesWithoutSeparator) {
  StateFixture f;
  OpenInput(f, "RoadCont( 1\n0 ; a comment stays\n 2 )\nnext\n");
  ReadStatement(f);
  CompleteStatement(f.s);
  // "0" sticks to the "1" before it; the comment stays in the statement.
  EXPECT_EQ(f.s.lines.CurLine, "RoadCont( 10 ; a comment stays 2 )");
  EXPECT_EQ(NextInputLine(f), "next");
}

TEST(CompleteStatement, JoinedLinesGiveTheNormalFormOfTheLineTheyMake) {
  // Each joined line is closed up behind the first "(" as it comes; the
  // statement must read as the same text on one line does.
  const char* joined[] = {
      "RoadCont( 1\t\t\n   0  \t\n\t 2   )",
      "Road\t\tCont  \n (1\t\t0\n   2 )",
      "RoadCont\n\t( \t1\n\t\t0 2\t)",
      "A\n) (  \n",
      "x  y\n  z \t )",
      "P(\n\t\n \t \n1\t)",
      "P( 1 \n\t)",
  };
  for (const char* text : joined) {
    std::string one_line(text);
    std::erase(one_line, '\n');
    StateFixture f;
    f.s.lines.CurLine = one_line;
    CompleteStatement(f.s);
    StateFixture g;
    OpenInput(g, std::string(text) + "\nnext\n");
    ReadStatement(g);
    CompleteStatement(g.s);
    EXPECT_EQ(g.s.lines.CurLine, f.s.lines.CurLine) << "joined from: " << text;
  }
}

TEST(CompleteStatement, ReadsNothingForACompleteLine) {
  StateFixture f;
  OpenInput(f, "RoadCont( 1 0 2 )\nnext )\n");
  ReadStatement(f);
  CompleteStatement(f.s);
  EXPECT_EQ(f.s.lines.CurLine, "RoadCont( 1 0 2 )");
  EXPECT_EQ(NextInputLine(f), "next )");
}

TEST(CompleteStatement, AcceptsTheClosingOnTheFifthJoinedLine) {
  StateFixture f;
  OpenInput(f, "P( 1\n 2\n 3\n 4\n 5\n 6 )\nnext\n");
  ReadStatement(f);
  CompleteStatement(f.s);
  EXPECT_EQ(f.s.lines.CurLine, "P( 1 2 3 4 5 6 )");
  EXPECT_EQ(NextInputLine(f), "next");
  EXPECT_TRUE(f.con.out.empty());
}

// The message, a pause, then the run ends with an error naming the line
// where the statement began.
void ExpectIncomplete(const std::string& input, const std::string& where) {
  StateFixture f;
  OpenInput(f, input);
  ReadStatement(f);
  ReadStatement(f);
  try {
    CompleteStatement(f.s);
    ADD_FAILURE() << "no error for " << input;
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
  }
  EXPECT_EQ(f.con.out,
            "Error in SCASM-Code! no \")\" found in line\n"
            " Check your code and unwrap the lines!!\n"
            "? ");
}

TEST(CompleteStatement, StopsWithoutClosingInSixLines) {
  ExpectIncomplete("first\nP( 1\n 2\n 3\n 4\n 5\n 6\n 7 )\n", "in.sca:2:");
}

TEST(CompleteStatement, AClosingInTheFirstColumnClosesNothing) {
  // The line itself begins with ")", so its first ")" never moves on.
  ExpectIncomplete("first\n) P( 1\n 2 )\n 3 )\n 4 )\n 5 )\n 6 )\n", "in.sca:2:");
}

TEST(CompleteStatement, EndOfInputWhileJoiningNamesTheStatementLine) {
  StateFixture f;
  OpenInput(f, "first\nRoadCont( 1\n 0\n");
  ReadStatement(f);
  ReadStatement(f);
  try {
    CompleteStatement(f.s);
    ADD_FAILURE() << "no error at the end of the input";
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find("in.sca:2:"), std::string::npos) << e.what();
  }
  // The two-line message belongs to the five-line limit only.
  EXPECT_TRUE(f.con.out.empty());
}

}  // namespace
}  // namespace kav
