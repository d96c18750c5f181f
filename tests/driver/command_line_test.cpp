// The command line: each option, bad command lines, and a file named on it
// converted as the dialogue converts it.
#include "driver/command_line.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/startup.h"
#include "driver/sample_lake.h"
#include "platform/utf8_path.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;
using test::ScriptConsole;

// The input of most runs here. It converts with status 0 and gives one warning, and the warning
// counts in the Options test rest on that.
std::string Lake() { return test::SampleLakeWithWarning(); }

// The usage as one text with a newline after each line, which is how the console and the program
// print it, so that it can be compared whole.
std::string Usage() {
  std::string text;
  for (const std::string& line : UsageLines()) text += line + "\n";
  return text;
}

// Puts a newline after each line as Usage does, so that diagnostics can be compared with an error
// line followed by the usage.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

struct CommandRun {
  ScratchDir dir;
  ScriptConsole con{{"y", "in.sca", ""}};
  int status = -1;
  void Go(const std::vector<std::string>& args) {
    DiskFileTable files(dir.path());
    status = RunCommandLine(args, con, files);
  }
  bool Reported(const std::string& output) const {
    return con.out.find("Output is to: " + output + "\n") != std::string::npos;
  }
};

TEST(ToolCommandLine, Options) {
  enum class Out { kReport, kNothing, kUsage, kVersion };
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> present;  // files made before the run, beside in.sca
    int status;
    Out out;
    const char* output;  // the output file written, or "" for none
    const char* error;   // the start of the one error message, or "" for none
  };
  const Case cases[] = {
      {{"in.sca"}, {}, 0, Out::kReport, "OUTPUT.ASM", ""},
      {{"in.sca"}, {"OUTPUT.ASM", "OUTPUT1.ASM"}, 0, Out::kReport, "OUTPUT2.ASM", ""},
      {{"-q", "in.sca"}, {}, 0, Out::kNothing, "OUTPUT.ASM", ""},
      {{"in.sca", "--quiet"}, {}, 0, Out::kNothing, "OUTPUT.ASM", ""},
      {{"-o", "lake.asm", "in.sca"}, {}, 0, Out::kReport, "lake.asm", ""},
      {{"in.sca", "--output", "lake.asm"}, {}, 0, Out::kReport, "lake.asm", ""},
      {{"--output=lake.asm", "in.sca"}, {}, 0, Out::kReport, "lake.asm", ""},
      {{"-olake.asm", "in.sca"}, {}, 0, Out::kReport, "lake.asm", ""},
      {{"-o", "lake.asm", "in.sca"}, {"lake.asm"}, 1, Out::kNothing, "",
       "kavelor: error: lake.asm: exists already"},
      {{"-o", "lake.asm", "--force", "in.sca"}, {"lake.asm"}, 0, Out::kReport, "lake.asm", ""},
      {{"-f", "-o", "OUTPUT.ASM", "in.sca"}, {"OUTPUT.ASM"}, 0, Out::kReport, "OUTPUT.ASM", ""},
      {{"-o", "in.sca", "-f", "in.sca"}, {}, 1, Out::kNothing, "",
       "kavelor: error: in.sca: is the input file"},
      {{"-q", "-o", "TEMP.TMP", "in.sca"}, {}, 1, Out::kNothing, "",
       "kavelor: error: TEMP.TMP: is a work file"},
      {{"missing.sca"}, {}, 1, Out::kNothing, "", "kavelor: error: missing.sca: cannot open"},
      {{"--", "-in.sca"}, {"-in.sca"}, 0, Out::kReport, "OUTPUT.ASM", ""},
      {{"--help"}, {}, 0, Out::kUsage, "", ""},
      {{"-h", "in.sca"}, {}, 0, Out::kUsage, "", ""},
      {{"--version"}, {}, 0, Out::kVersion, "", ""},
  };
  const std::string input = Lake();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    CommandRun r;
    r.dir.Write("in.sca", input);
    for (const std::string& name : c.present) r.dir.Write(name, name == "-in.sca" ? input : "old");
    r.Go(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.con.reads, 0) << "a command line asks nothing";
    switch (c.out) {
      case Out::kReport:
        EXPECT_TRUE(r.Reported(c.output)) << r.con.out;
        EXPECT_NE(r.con.out.substr(r.con.out.size() - 2), "? ") << "no pause after the report";
        break;
      case Out::kNothing:
        // Errors may follow the empty line printed once the input opened.
        EXPECT_TRUE(r.con.out == "" || r.con.out == "\n") << r.con.out;
        break;
      case Out::kUsage:
        EXPECT_EQ(r.con.out, Usage());
        break;
      case Out::kVersion:
        EXPECT_EQ(r.con.out, std::string("kavelor ") + KAVELOR_VERSION + "\n");
        break;
    }
    std::vector<std::string> errors, warnings;
    for (const std::string& d : r.con.diagnostics)
      (d.rfind("kavelor: warning: ", 0) == 0 ? warnings : errors).push_back(d);
    if (*c.error) {
      ASSERT_EQ(errors.size(), 1u) << Joined(r.con.diagnostics);
      EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    } else {
      EXPECT_EQ(errors, std::vector<std::string>{});
    }
    // The warning of the input's last line, also when the run is quiet.
    EXPECT_EQ(warnings.size(), c.status == 0 && *c.output ? 1u : 0u) << Joined(r.con.diagnostics);
    if (*c.output) {
      EXPECT_NE(r.dir.Read(c.output).find("LWMEnd"), std::string::npos) << c.output;
    } else if (c.out == Out::kUsage || c.out == Out::kVersion) {
      EXPECT_FALSE(r.dir.Exists("TEMP.TMP"));
    }
    for (const std::string& name : c.present)
      if (name != c.output && name != "-in.sca") {
        EXPECT_EQ(r.dir.Read(name), "old") << name;
      }
    EXPECT_EQ(r.dir.Read("in.sca"), input);
  }
}

// Status 2 sets a command line that cannot be understood apart from status 1, which a refused or
// failed conversion gives.
TEST(ToolCommandLine, BadCommandLinesExitTwoWithTheUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Short options are not split: -qo is reported whole, not taken as -q and -o. An empty name
  // counts as a missing one, in both the separate and the "=" form. From three files on the
  // message lists the first two and "...". A bad option wins over a --help that follows it.
  const Case cases[] = {
      {{"-x", "in.sca"}, "unknown option -x"},
      {{"in.sca", "--bogus"}, "unknown option --bogus"},
      {{"-qo", "in.sca"}, "unknown option -qo"},
      {{"in.sca", "other.sca"}, "one SCASM file at a time, not 2 (in.sca, other.sca)"},
      {{"a.sca", "b.sca", "c.sca"}, "one SCASM file at a time, not 3 (a.sca, b.sca, ...)"},
      {{"in.sca", "-o"}, "-o needs a file name"},
      {{"in.sca", "--output"}, "--output needs a file name"},
      {{"-o", "", "in.sca"}, "-o needs a file name"},
      {{"--output=", "in.sca"}, "--output needs a file name"},
      {{"-q"}, "no SCASM file named"},
      {{"-o", "lake.asm"}, "no SCASM file named"},
      {{"--"}, "no SCASM file named"},
      {{"-x", "--help"}, "unknown option -x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    CommandRun r;
    r.dir.Write("in.sca", Lake());
    r.Go(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.con.out, "");
    // The comparison is exact: one error line, then the usage, both on the diagnostic channel
    // while the normal output stays empty.
    EXPECT_EQ(Joined(r.con.diagnostics), std::string("kavelor: error: ") + c.error + "\n" + Usage());
    EXPECT_EQ(r.con.reads, 0);
    // A valid in.sca lies in the folder for each row, so the missing files show that the command
    // line was turned down before the conversion began.
    EXPECT_FALSE(r.dir.Exists("TEMP.TMP"));
    EXPECT_FALSE(r.dir.Exists("OUTPUT.ASM"));
  }
}

TEST(ToolCommandLine, NoArgumentsRunTheDialogue) {
  const std::string input = Lake();
  for (const char* continue_answer : {"y", "n"}) {
    SCOPED_TRACE(continue_answer);
    CommandRun by_line;
    by_line.dir.Write("in.sca", input);
    by_line.con = ScriptConsole({continue_answer, "in.sca", ""});
    by_line.Go({});
    ScratchDir dir;
    dir.Write("in.sca", input);
    ScriptConsole con({continue_answer, "in.sca", ""});
    int status;
    {
      DiskFileTable files(dir.path());
      status = RunTool(con, files);
    }
    EXPECT_EQ(by_line.status, status);
    EXPECT_EQ(by_line.con.out, con.out);
    EXPECT_EQ(by_line.con.reads, con.reads);
    EXPECT_EQ(by_line.con.diagnostics, con.diagnostics);
    EXPECT_EQ(by_line.dir.Exists("OUTPUT.ASM"), *continue_answer == 'y');
  }
}

// `kavelor FILE.sca` and the dialogue answered "y" and FILE.sca write the
// same files, and print the same report but for the dialogue's prompts
// before it and its pause after it.
TEST(ToolCommandLine, AFileNamedIsConvertedAsTheDialogueConvertsIt) {
  struct Case {
    const char* name;
    std::string input;
  };
  const Case cases[] = {
      {"lake", Lake()},
      {"two cells",
       test::ReadFile(std::string(KAVELOR_FIXTURES) + "/cell_border_lake.sca")},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun by_dialogue, by_line;
    by_dialogue.dir.Write("in.sca", c.input);
    by_line.dir.Write("in.sca", c.input);
    by_dialogue.Go({});
    by_line.Go({"in.sca"});
    // The rest of the case cuts the dialogue's report apart, so it makes sense only if that run
    // succeeded.
    ASSERT_EQ(by_dialogue.status, 0) << Joined(by_dialogue.con.diagnostics);
    EXPECT_EQ(by_line.status, 0);
    ASSERT_TRUE(by_dialogue.dir.Exists("OUTPUT.ASM"));
    // An input without outlines gives no cell, so no TEMP$3.TMP.
    for (const char* name : test::kRunFiles) {
      // Existence is compared first because a run need not leave all of these files.
      EXPECT_EQ(by_line.dir.Exists(name), by_dialogue.dir.Exists(name)) << name;
      EXPECT_TRUE(by_line.dir.Read(name) == by_dialogue.dir.Read(name)) << name;
    }
    const std::string prompts = "<CLS>Name the SCASM-File ? ";
    const std::size_t after = by_dialogue.con.out.find(prompts);
    ASSERT_NE(after, std::string::npos);
    // What follows the last prompt is the report. Its final "? " is checked and cut off, and the
    // remainder must equal the command line's text exactly.
    std::string report = by_dialogue.con.out.substr(after + prompts.size());
    ASSERT_EQ(report.substr(report.size() - 2), "? ");
    report.resize(report.size() - 2);
    EXPECT_EQ(by_line.con.out, report);
    EXPECT_EQ(by_line.con.diagnostics, by_dialogue.con.diagnostics);
  }
}

// Runs the program in dir through the system's shell with its standard
// streams on files of dir; returns its exit status. On Windows the command
// goes through the UTF-16 shell call, so that a name beyond ASCII reaches
// the program as the user typed it.
int RunProgram(const ScratchDir& dir, const std::filesystem::path& exe, const std::string& args,
               const std::string& out = ">out") {
#ifdef _WIN32
  const std::string command = "cd /d \"" + Utf8FromPath(dir.path()) + "\" && \"" +
                              Utf8FromPath(exe) + "\" " + args + " <answers 2>err " + out;
  return ::_wsystem(PathFromUtf8(command).wstring().c_str());
#else
  const std::string command = "cd '" + Utf8FromPath(dir.path()) + "' && '" + Utf8FromPath(exe) +
                              "' " + args + " <answers 2>err " + out;
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw));
  return WEXITSTATUS(raw);
#endif
}

// The program itself: standard output, standard error and the exit status.
TEST(ToolCommandLine, TheProgramWritesToStandardOutputAndError) {
  const std::filesystem::path exe = KAVELOR_EXE;
  ASSERT_TRUE(std::filesystem::exists(exe)) << exe << " is not built";
  // A name beyond ASCII and beyond the Windows code pages of Western Europe.
  const std::string wide = "\xC5\x81\xC3\xB3" "d\xC5\xBA-\xCE\xBB\xCE\xAF\xCE\xBC\xCE\xBD\xCE\xB7.sca";
  struct Case {
    std::string args;
    int status;
    bool usage_out, usage_err, report;
    std::string input = "in.sca";
    // The answers of a dialogue wait on standard input; a file named on
    // the command line must not read them.
    std::string answers = "n\n";
  };
  const Case cases[] = {
      {"--help", 0, true, false, false},
      {"--frobnicate in.sca", 2, false, true, false},
      {"in.sca", 0, false, false, true},
      {"-q in.sca", 0, false, false, false},
      {wide, 0, false, false, true, wide},
      {"", 0, false, false, true, wide, "y\n" + wide + "\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " / " + c.answers);
    ScratchDir dir;
    dir.Write(c.input, Lake());
    dir.Write("answers", c.answers);
    EXPECT_EQ(RunProgram(dir, exe, c.args), c.status);
    const std::string out = dir.Read("out"), err = dir.Read("err");
    EXPECT_EQ(out == Usage(), c.usage_out) << out;
    EXPECT_EQ(err.find(Usage()) != std::string::npos, c.usage_err) << err;
    EXPECT_EQ(out.find("Output is to: OUTPUT.ASM\n") != std::string::npos, c.report) << out;
    EXPECT_EQ(dir.Exists("OUTPUT.ASM"), c.status == 0 && !c.usage_out);
  }
}

// A report that cannot be written is lost to the user: the run fails,
// though its files are written, and says why on standard error.
TEST(ToolCommandLine, AReportThatCannotBeWrittenFailsTheRun) {
  KAVELOR_SKIP_ON_WINDOWS("needs /dev/full and a shell that closes standard output");
  const std::filesystem::path exe = KAVELOR_EXE;
  struct Case {
    const char* args;
    const char* out;  // where standard output goes
    int status;
    const char* error;  // on standard error, "" for none
  };
  const Case cases[] = {
      {"in.sca", ">/dev/full", 1, "kavelor: error: standard output: cannot write: No space left on device"},
      {"in.sca", ">&-", 1, "kavelor: error: standard output: cannot write: "},
      {"-q in.sca", ">/dev/full", 0, ""},
      {"-q -f -o /dev/stdout in.sca", ">out", 0, ""},
      {"-q -o /dev/stdout in.sca", "| cat >out", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args) + " " + c.out);
    ScratchDir dir;
    dir.Write("in.sca", Lake());
    dir.Write("answers", "");
    EXPECT_EQ(RunProgram(dir, exe, c.args, c.out), c.status);
    const std::string err = dir.Read("err");
    if (*c.error) {
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
      EXPECT_NE(dir.Read("OUTPUT.ASM").find("LWMEnd"), std::string::npos);
    } else {
      EXPECT_EQ(err.find("error"), std::string::npos) << err;
    }
  }
  // The output through standard output is the output the file gets.
  ScratchDir to_file, to_stdout;
  to_file.Write("in.sca", Lake());
  to_stdout.Write("in.sca", Lake());
  to_file.Write("answers", "");
  to_stdout.Write("answers", "");
  ASSERT_EQ(RunProgram(to_file, exe, "-q in.sca"), 0);
  ASSERT_EQ(RunProgram(to_stdout, exe, "-q -o /dev/stdout in.sca", "| cat >out"), 0);
  EXPECT_EQ(to_stdout.Read("out"), to_file.Read("OUTPUT.ASM"));
}

}  // namespace
}  // namespace kav
