#include "statements/complete_statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// What collecting a statement leaves: the statement, the line read last,
// the input line reached, the line behind, and the error, if any.
struct Collected {
  std::string cur, next, after, error;
  long line = 0;
  bool operator==(const Collected&) const = default;
};

Collected Collect(const std::string& input, const std::string& statement,
                  const std::string& closing, bool by_line) {
  StateFixture f;
  OpenInput(f, "first\n" + input);
  ReadStatement(f);
  f.s.lines.CurLine = statement;
  Collected c;
  try {
    if (by_line)
      CollectStatementByLine(f.s, 1, closing);
    else
      CollectStatement(f.s, 1, closing);
  } catch (const RunError& e) {
    c.error = e.what();
  }
  c.cur = f.s.lines.CurLine;
  c.next = f.s.lines.NextLine;
  c.line = f.s.io.files.LineNumber(kInputFile);
  c.after = f.s.io.files.AtEnd(kInputFile) ? "(end)" : NextInputLine(f);
  return c;
}

// Lines read out of the input buffer in bulk must give what reading them
// one by one gives, whatever the lines hold and wherever the buffer ends.
TEST(CollectStatement, ReadsAsLineByLineReadingDoes) {
  struct Case {
    std::string statement, closing, input;
  };
  const std::string kList = " RoadLineTo( ";
  std::vector<Case> cases = {
      {kList, " 10 0 1", "  20 0 2\n  30 0 3 )\nnext\n"},
      {kList, " 10 0 1", "  20 0 2\n) rest ; c )\nnext\n"},
      {kList, " 10 0 1", "\t20\t0\t2 \t\n\t\t30 0 3\t)\nnext\n"},
      {kList, " 10 0 1", "  20 0 2 ; not yet )\n;)\n  30 0 3 ) x ( ; y )\nnext\n"},
      {kList, " 10 0 1", "20 0 2\n30 0 3)\nnext\n"},
      {kList, " 10 0 1", "  20 0 2\r\n  30 0\r3 )\r\nnext\r\n"},
      {kList, " 10 0 1", "  20 0 2\r\r\n )\r\r\nnext\n"},
      {kList, "", ")\nnext\n"},
      {kList, "", "  20 0 2 )"},
      {kList, " 10 0 1", "\n   \n\t\n 20 0 2\n\n )\nnext\n"},
      {kList, " 10 0 1", "  20 0 2\n  30 0 3 )"},
      {kList, " 10 0 1", "  20 0 2\n  30 0 3 ) ; c"},
      {kList, " 10 0 1", "  20 0 2\n  30 0 3 ) \r"},
      {kList, " 10 0 1", "  20 0 2\n  30 0 3\n"},
      {kList, " 10 0 1", ""},
      {kList, "\t10  0\t1 ", "  20 0 2 )\nnext\n"},
      {kList, " 10 ) 1", "  20 0 2\n 30 0 3 )\nnext\n"},
      {kList, "10 0 1", "  (20 0 2\n 30 0 3)\nnext\n"},
      {"RoadLineTo(20 0 2", "", " 30 0 3 )\nnext\n"},
      {"RoadLineTo(  20 0 2", "", " 30 0 3 )\nnext\n"},
      {"RoadLineTo( 20\t0 2", "", " 30 0 3 )\nnext\n"},
      {"RoadLineTo( 20 0 2 ", "", " 30 0 3 )\nnext\n"},
      {"RoadLineTo 20 0 2", "", " 30 0 3 )\nnext\n"},
      {"Road  Line\tTo( 20 0 2", "", " 30 0 3 )\nnext\n"},
      {"RoadLineTo(", "", " 30 0 3 )\nnext\n"},
      {kList, "", std::string(300000, ' ') + "\n 30 0 3 )\nnext\n"},
      {kList, "", std::string(300000, '\t') + "30 0 3 ) x\nnext\n"},
      {kList, "", " 20 0 2" + std::string(300000, ' ') + ")\r\nnext\n"},
  };
  // Blank runs and TABs at every place of the first words of a line.
  for (std::size_t k = 0; k < 18; ++k) {
    const std::string fill(k, '7');
    cases.push_back({kList, "", fill + "  0  " + fill + "\t 1\n" + fill + " \t\t 2 0 3 )\n"});
  }
  // Many short lines, shifted so that the end of the buffer falls in each
  // place of a line once: in a number, in the blanks, between CR and LF.
  for (int shift = 0; shift < 11; ++shift) {
    std::string list(static_cast<std::size_t>(shift), ' ');
    for (int k = 0; k < 40000; ++k) list += k % 2 ? "  20 0 2\r\n" : " 3.5 0 -4\n";
    cases.push_back({kList, " 10 0 1", list + " )\nnext\n"});
    // The same with comments, TABs and CRs inside the lines.
    std::string odd(static_cast<std::size_t>(shift), '\t');
    for (int k = 0; k < 30000; ++k) odd += k % 2 ? " 2\t0 \t2 ; ) c\r\n" : "\t3.5 0\r-4\n";
    cases.push_back({kList, " 10 0 1", odd + " 1 0 1 ; ) c"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement + "|" + c.closing + "|" + c.input.substr(0, 60));
    const Collected by_line = Collect(c.input, c.statement, c.closing, true);
    const Collected bulk = Collect(c.input, c.statement, c.closing, false);
    EXPECT_EQ(bulk.cur.size(), by_line.cur.size());
    EXPECT_TRUE(bulk == by_line) << "bulk: " << bulk.cur.substr(0, 80) << " / " << bulk.error
                                 << "\nby line: " << by_line.cur.substr(0, 80) << " / "
                                 << by_line.error;
  }
}

// Appending in runs closes up text as appending byte by byte does.
TEST(CollectStatement, AppendClosedUpMakesEveryBlankRunOneBlank) {
  const char* texts[] = {"", " ", "\t", "a", " a", "a ", "  a\t\tb  ", "\t \t", "ab\tcd ef"};
  for (const char* before : {"", "x", "x "}) {
    for (const char* text : texts) {
      std::string want = before;
      for (const char* c = text; *c; ++c) {
        if (*c != ' ' && *c != '\t')
          want.push_back(*c);
        else if (want.empty() || want.back() != ' ')
          want.push_back(' ');
      }
      std::string got = before;
      AppendClosedUp(got, text);
      EXPECT_EQ(got, want) << "\"" << before << "\" + \"" << text << "\"";
    }
  }
}

}  // namespace
}  // namespace kav
