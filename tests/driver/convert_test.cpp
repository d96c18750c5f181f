// The conversion without questions: its options, and the dialogue on top of it.
#include "driver/convert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "driver/startup.h"
#include "driver/sample_lake.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;
using test::ScriptConsole;

using test::HasDiagnostic;
using test::kRunFiles;
using test::SampleLakeWithWarning;

// Both ways get the same input in folders of their own. Console text, diagnostics and files must
// then agree, apart from the prompts, which Convert has no need to print.
TEST(Convert, GivesWhatTheDialogueGivesAfterItsPrompts) {
  const std::string input = SampleLakeWithWarning();
  ScratchDir by_dialogue, by_convert;
  by_dialogue.Write("in.sca", input);
  by_convert.Write("in.sca", input);
  // The answers are the opening "y", the file name and an empty line for the pause after the
  // report.
  ScriptConsole dialogue({"y", "in.sca", ""});
  int status;
  {
    // The inner block ends the table's life before the files of the run are looked at below.
    FileTable files(by_dialogue.path());
    status = RunTool(dialogue, files);
  }
  ASSERT_EQ(status, 0) << testing::PrintToString(dialogue.diagnostics);
  ScriptConsole con;
  ConvertOptions options;
  options.pause = true;
  ASSERT_EQ(Convert(con, "in.sca", by_convert.path(), options), 0);

  const std::string prompts = "<CLS>Name the SCASM-File ? ";
  // The text is cut just behind the file-name prompt, so that what is left of the dialogue can be
  // compared whole with the output of Convert.
  const std::size_t after = dialogue.out.find(prompts);
  ASSERT_NE(after, std::string::npos);
  EXPECT_EQ(con.out, dialogue.out.substr(after + prompts.size()));
  EXPECT_EQ(con.diagnostics, dialogue.diagnostics);
  EXPECT_FALSE(con.diagnostics.empty()) << "the input gives no warning";
  EXPECT_EQ(con.reads, 1) << "the pause after the report";
  for (const char* name : kRunFiles) {
    ASSERT_TRUE(by_dialogue.Exists(name)) << name;
    // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print both files in
    // full.
    EXPECT_TRUE(by_convert.Read(name) == by_dialogue.Read(name)) << name;
  }
}

TEST(Convert, ConsoleTextByQuietAndPause) {
  struct Case {
    bool quiet;
    bool pause;
    bool report;       // the report's lines are printed
    bool final_pause;  // the report ends with "? "
    int reads;
  };
  // A pause needs a report to follow: with quiet set, pause has no effect, so the last row expects
  // no read, just as the third does.
  const Case cases[] = {
      {false, true, true, true, 1},
      {false, false, true, false, 0},
      {true, false, false, false, 0},
      {true, true, false, false, 0},
  };
  const std::string input = SampleLakeWithWarning();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quiet " << c.quiet << ", pause " << c.pause);
    ScratchDir dir;
    dir.Write("in.sca", input);
    // The pause in the first row takes this answer. In the other rows it must stay unread, which
    // the count of reads proves.
    ScriptConsole con({"never read"});
    ConvertOptions options;
    options.quiet = c.quiet;
    options.pause = c.pause;
    EXPECT_EQ(Convert(con, "in.sca", dir.path(), options), 0);
    EXPECT_EQ(con.out.find("Output is to: OUTPUT.ASM\n") != std::string::npos, c.report) << con.out;
    // The size is checked first because size() - 2 would wrap round on a shorter text, such as the
    // empty one of a quiet run, and substr would then throw.
    EXPECT_EQ(con.out.size() >= 2 && con.out.substr(con.out.size() - 2) == "? ", c.final_pause)
        << con.out;
    if (c.quiet) {
      EXPECT_EQ(con.out, "");
    }
    EXPECT_EQ(con.reads, c.reads);
    // Warnings are shown whatever the console prints.
    EXPECT_TRUE(HasDiagnostic(con, "kavelor: warning: in.sca:")) << testing::PrintToString(con.diagnostics);
    EXPECT_TRUE(dir.Exists("OUTPUT.ASM"));
  }
}

TEST(Convert, WithoutPausesAnIncompleteStatementReadsNothing) {
  for (const bool pause : {false, true}) {
    ScratchDir dir;
    dir.Write("in.sca", "; poly water\nRefPoint( rel :a 1 N1 E1\n1\n2\n3\n4\n5\n");
    ScriptConsole con;
    ConvertOptions options;
    options.pause = pause;
    EXPECT_EQ(Convert(con, "in.sca", dir.path(), options), 1);
    EXPECT_EQ(con.reads, pause ? 1 : 0);
    EXPECT_NE(con.out.find("Error in SCASM-Code!"), std::string::npos) << con.out;
    EXPECT_TRUE(HasDiagnostic(con, "kavelor: error: in.sca:2:"))
        << testing::PrintToString(con.diagnostics);
  }
}

// A name is either refused with one error and nothing changed, or written with the same bytes that
// a run with default options puts in OUTPUT.ASM. Overwrite lifts the "exists already" refusal, but
// not the ones for the input file and the work files.
TEST(Convert, NamedOutput) {
  struct Case {
    const char* name;
    bool overwrite;
    bool exists;         // a file of that name is there before the run
    const char* refused;  // the error's cause, or nullptr when the run writes the name
  };
  const Case cases[] = {
      {"lake.asm", false, false, nullptr},
      {"lake.asm", false, true, "exists already"},
      {"lake.asm", true, true, nullptr},
      {"OUTPUT.ASM", false, true, "exists already"},
      {"./in.sca", true, true, "is the input file"},
      {"in.sca", false, true, "is the input file"},
      {"TEMP.TMP", true, false, "is a work file"},
      {"TEMP$2.TMP", true, false, "is a work file"},
      {"./TEMP$3.TMP", true, true, "is a work file"},
  };
  const std::string input = test::ReadFile(std::string(KAVELOR_EXAMPLES) + "/lake.sca");
  ScratchDir reference;
  reference.Write("in.sca", input);
  ScriptConsole reference_con;
  const ConvertOptions defaults;
  ASSERT_EQ(Convert(reference_con, "in.sca", reference.path(), defaults), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.overwrite ? " overwritten" : ""));
    ScratchDir dir;
    dir.Write("in.sca", input);
    // The rows that name the input find it in place already. Without the Exists test, "old" would
    // be written over the input before the run.
    if (c.exists && !dir.Exists(c.name)) dir.Write(c.name, "old");
    const std::string before = c.exists ? dir.Read(c.name) : "";
    ScriptConsole con;
    ConvertOptions options;
    options.output_name = c.name;
    options.overwrite = c.overwrite;
    const int status = Convert(con, "in.sca", dir.path(), options);
    if (c.refused) {
      EXPECT_EQ(status, 1);
      ASSERT_EQ(con.diagnostics.size(), 1u);
      // rfind with position 0 matches at the start only, so this tests for a prefix.
      EXPECT_EQ(con.diagnostics[0].rfind(std::string("kavelor: error: ") + c.name + ": ", 0), 0u)
          << con.diagnostics[0];
      EXPECT_NE(con.diagnostics[0].find(c.refused), std::string::npos) << con.diagnostics[0];
      EXPECT_EQ(con.out.find("Output is to"), std::string::npos);
      if (c.exists) {
        EXPECT_EQ(dir.Read(c.name), before);
      }
      EXPECT_EQ(dir.Read("in.sca"), input);
    } else {
      EXPECT_EQ(status, 0) << testing::PrintToString(con.diagnostics);
      EXPECT_NE(con.out.find(std::string("Output is to: ") + c.name + "\n"), std::string::npos)
          << con.out;
      EXPECT_TRUE(dir.Read(c.name) == reference.Read("OUTPUT.ASM"));
      EXPECT_FALSE(dir.Exists("OUTPUT.ASM"));
    }
  }
}

TEST(Convert, TheOutlineHookSeesEveryOutlineWithAndWithoutFinishingThreads) {
  const std::string input = SampleLakeWithWarning();
  std::vector<int> seen;
  for (const int threads : {0, 3}) {
    ScratchDir dir;
    dir.Write("in.sca", input);
    ScriptConsole con;
    ConvertOptions options;
    options.finish_threads = threads;
    // Outlines may be finished on the finishing threads.
    std::atomic<int> outlines{0};
    options.hooks.outline_finished = [&outlines](const OutlineClip&, int) { ++outlines; };
    EXPECT_EQ(Convert(con, "in.sca", dir.path(), options), 0);
    seen.push_back(outlines);
  }
  // A count of zero in both runs would pass the comparison below without showing anything.
  ASSERT_GT(seen[0], 0);
  EXPECT_EQ(seen[1], seen[0]);
}

}  // namespace
}  // namespace kav
