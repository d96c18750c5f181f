// Start-up dialogue, output naming and the run report.
#include "driver/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "test_support.h"

namespace kav {
namespace {

// Runs the tool in a scratch folder with scripted answers, then checks the exit status, the
// console text, the diagnostics and the files left behind. ToolRun holds one such run: a test
// writes its input files first, calls Go, and only then looks at the results. The OutputNaming
// tests skip the dialogue and call the choice of the output name directly. The text here is the
// expected first screen, compared byte for byte, trailing blanks included.
const char kBanner[] =
    "<CLS>\n"
    "     Programm     KAVELOR     by the KAVELOR developers\n"
    "                         1.02.2005\n"
    "\n"
    "    Translates SCASM-Polys  to ASM - Assembler - Files\n"
    "       witch can be  compiled by the MS-BGLC-Programm    \n"
    "            \n"
    "   \n"
    "\n"
    "     output is to  File  OUTPUT.ASM or OUTPUTx.ASM\n"
    "     =======                      ==========\n"
    "\n"
    "      Mail to:   no mail address; see README.md\n"
    " look for new versions at:   the project's README.md\n"
    "\n"
    "\n"
    "Continue ? ";

struct ToolRun {
  test::ScratchDir dir;
  test::ScriptConsole con;
  // Stays -1 until Go has run, so a forgotten Go cannot pass for a run that ended with 0.
  int status = -1;
  explicit ToolRun(std::vector<std::string> answers) : con(std::move(answers)) {}
  // The file table lives only for this call and is gone before the test looks at the folder.
  void Go(const Handlers& h = DefaultHandlers()) {
    FileTable files(dir.path());
    status = RunTool(con, files, h);
  }
};

TEST(StartUp, BannerAndPromptsExactly) {
  // One answer for each prompt in turn: Continue, the file name, and the closing "? " after the
  // report.
  ToolRun r({"y", "in.sca", ""});
  r.dir.Write("in.sca", "");
  r.Go();
  EXPECT_EQ(r.status, 0);
  const std::string report =
      "\n\n"
      "                        0  block found \n"
      "\n"
      "                        Output is to: OUTPUT.ASM\n"
      "\n"
      "\n"
      "? ";
  EXPECT_EQ(r.con.out, std::string(kBanner) + "<CLS>Name the SCASM-File ? \n" + report);
  EXPECT_TRUE(r.dir.Exists("TEMP.TMP"));
  EXPECT_TRUE(r.dir.Exists("OUTPUT.ASM"));
  EXPECT_TRUE(r.con.diagnostics.empty());
}

TEST(StartUp, ContinueAnswers) {
  struct Case {
    const char* answer;
    bool goes_on;
  };
  // A first letter n or N stops the run, whatever follows it; an empty answer goes on.
  for (Case c : {Case{"n", false}, Case{"N", false}, Case{"no", false}, Case{"Nein", false},
                 Case{"", true}, Case{"y", true}, Case{"x", true}, Case{"yes", true}}) {
    ToolRun r({c.answer, "in.sca", ""});
    r.dir.Write("in.sca", "");
    r.Go();
    // Declining is no error: the status is 0 either way, and the files tell whether the run went
    // on.
    EXPECT_EQ(r.status, 0) << c.answer;
    EXPECT_EQ(r.dir.Exists("TEMP.TMP"), c.goes_on) << c.answer;
    EXPECT_EQ(r.dir.Exists("OUTPUT.ASM"), c.goes_on) << c.answer;
    if (!c.goes_on) {
      EXPECT_EQ(r.con.out, kBanner) << c.answer;
    }
  }
}

TEST(StartUp, EndOfInputAtEveryPromptRunsToTheEnd) {
  // No answers at all: Continue goes on, and the empty file name is an error.
  ToolRun r({});
  r.Go();
  EXPECT_NE(r.status, 0);
  ASSERT_EQ(r.con.diagnostics.size(), 1u);
  EXPECT_NE(r.con.diagnostics[0].find("no SCASM file"), std::string::npos);
  EXPECT_FALSE(r.dir.Exists("OUTPUT.ASM"));
}

TEST(StartUp, FileNameAnswerLosesBlanksAndQuotes) {
  ToolRun r({"y", "  \"in.sca\" ", ""});
  // The file has the bare name, so the run finds it only when both blanks and quotes are gone from
  // the answer.
  r.dir.Write("in.sca", "");
  r.Go();
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.dir.Exists("OUTPUT.ASM"));
}

TEST(StartUp, UnreadableInputStopsWithMessage) {
  struct Case {
    const char* name;
    bool make_folder;
    const char* cause;
  };
  for (Case c : {Case{"missing.sca", false, "No such file"}, Case{"folder", true, "folder"}}) {
    ToolRun r({"y", c.name, ""});
    if (c.make_folder) std::filesystem::create_directory(r.dir.path() / c.name);
    r.Go();
    EXPECT_NE(r.status, 0) << c.name;
    ASSERT_EQ(r.con.diagnostics.size(), 1u) << c.name;
    EXPECT_NE(r.con.diagnostics[0].find(c.name), std::string::npos) << r.con.diagnostics[0];
    EXPECT_NE(r.con.diagnostics[0].find(c.cause), std::string::npos) << r.con.diagnostics[0];
    // The work file is already there when the run gives up, but no output file has been made or
    // announced.
    EXPECT_TRUE(r.dir.Exists("TEMP.TMP"));
    EXPECT_FALSE(r.dir.Exists("OUTPUT.ASM"));
    EXPECT_EQ(r.con.out.find("Output is to"), std::string::npos);
  }
}

class OutputNaming : public ::testing::Test {
 protected:
  // Fills the folder first, since the choice depends on the names that exist there; the chosen
  // name comes back through settings.OutName.
  std::string Choose(const std::vector<std::string>& present, bool* found = nullptr) {
    for (const auto& name : present) f.dir.Write(name, "old " + name);
    bool ok = ChooseOutputName(f.s);
    if (found) *found = ok;
    return f.s.settings.OutName;
  }
  test::StateFixture f;
};

TEST_F(OutputNaming, FirstFreeNameOfTheSeries) {
  EXPECT_EQ(Choose({}), "OUTPUT.ASM");
}

TEST_F(OutputNaming, SkipsExistingNames) {
  EXPECT_EQ(Choose({"OUTPUT.ASM", "OUTPUT1.ASM"}), "OUTPUT2.ASM");
}

TEST_F(OutputNaming, FillsAGapFirst) {
  // The lowest free number wins, not the one after the highest.
  EXPECT_EQ(Choose({"OUTPUT.ASM", "OUTPUT2.ASM"}), "OUTPUT1.ASM");
}

TEST_F(OutputNaming, AnExistingUnreadableFileIsNotFree) {
  f.dir.Write("OUTPUT.ASM", "keep me");
  // With write permission alone an ordinary user cannot open the file for reading, so a check that
  // took a failed open for a free name would choose OUTPUT.ASM and lose its text.
  std::filesystem::permissions(f.dir.path() / "OUTPUT.ASM", std::filesystem::perms::owner_write);
  EXPECT_EQ(Choose({}), "OUTPUT1.ASM");
}

TEST(StartUp, AllNinetyNineNamesTakenStopsAndKeepsThem) {
  ToolRun r({"y", "in.sca", ""});
  r.dir.Write("in.sca", "; poly water\n");
  r.dir.Write("OUTPUT.ASM", "old");
  // OUTPUT.ASM and the numbers 1 to 98 make the 99 names.
  for (int n = 1; n <= 98; ++n) r.dir.Write("OUTPUT" + std::to_string(n) + ".ASM", "old");
  r.Go();
  EXPECT_NE(r.status, 0);
  ASSERT_EQ(r.con.diagnostics.size(), 1u);
  EXPECT_NE(r.con.diagnostics[0].find("OUTPUT98.ASM"), std::string::npos);
  EXPECT_EQ(r.dir.Read("OUTPUT98.ASM"), "old");
  EXPECT_EQ(r.dir.Read("OUTPUT.ASM"), "old");
  EXPECT_EQ(r.con.out.find("Output is to"), std::string::npos);
}

TEST(RunReport, BlockWordFollowsTheCount) {
  struct Case {
    int refpoints;
    const char* line;
  };
  for (Case c : {Case{0, "                        0  block found "},
                 Case{1, "                        1  block found "},
                 Case{2, "                        2  blocks found "},
                 Case{12, "                        12  blocks found "}}) {
    ToolRun r({"y", "in.sca", ""});
    std::string input;
    for (int k = 0; k < c.refpoints; ++k) input += "RefPoint( rel :a 1 N47 E8 )\r\n";
    r.dir.Write("in.sca", input);
    Handlers h = DefaultHandlers();
    // A bare count in place of the real handler: 12 RefPoint lines give 12 blocks, whatever the
    // lines hold.
    h.ref_point = [](State& s) { ++s.context.BlockCount; };
    r.Go(h);
    EXPECT_EQ(r.status, 0);
    // The line ends on both sides pin the whole line; 0 takes the singular, as 1 does.
    EXPECT_NE(r.con.out.find(std::string("\n") + c.line + "\n"), std::string::npos) << r.con.out;
  }
}

TEST(StatementLoop, ReadsEveryLineWithEitherLineEnd) {
  ToolRun r({"y", "in.sca", ""});
  // One line ends in CR LF, one in LF, the last in nothing. Byte FF equals the usual EOF value
  // when held in a signed char, and must not end the reading.
  r.dir.Write("in.sca", "RoadCont( 1 )\r\nRoadCont( 2 )\nRoadCont( \xff\x01 3 )");
  std::vector<std::string> seen;
  Handlers h = DefaultHandlers();
  h.cont = [&](State& s) { seen.push_back(s.lines.CurLine); };
  r.Go(h);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"RoadCont( 1 )", "RoadCont( 2 )",
                                            "RoadCont( \xff\x01 3 )"}));
}

TEST(StartUp, TempFileThatCannotBeCreatedStopsTheRun) {
  ToolRun r({"y", "in.sca", ""});
  r.dir.Write("in.sca", "");
  // A folder of that name keeps a file from being created there.
  std::filesystem::create_directory(r.dir.path() / "TEMP.TMP");
  r.Go();
  EXPECT_NE(r.status, 0);
  ASSERT_EQ(r.con.diagnostics.size(), 1u);
  EXPECT_NE(r.con.diagnostics[0].find("TEMP.TMP: cannot create"), std::string::npos);
  EXPECT_FALSE(r.dir.Exists("OUTPUT.ASM"));
}

}  // namespace
}  // namespace kav
