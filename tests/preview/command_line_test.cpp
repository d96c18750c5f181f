/*
 * Checks the preview's command line at two levels: ParseCommandLine alone, for how arguments
 * become Options, and RunPreview with string streams, for the exit status, the text on each stream
 * and the files left in a scratch folder. The statuses expected are 0 for success, help and
 * version, 1 for input that cannot be used, and 2 for an unusable command line. Some tests also
 * call the converter's RunCommandLine, so that both programs keep the same conventions. One test
 * starts the built program through a shell.
 */
#include "preview/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "driver/command_line.h"
#include "preview/preview_error.h"
#include "test_support.h"

namespace kav::preview {
namespace {

// Its contents matter below: the summary line must count 4 polygons in 3 cells.
const std::string kFixture = std::string(KAVELOR_FIXTURES) + "/two_cells.ASM";

TEST(CommandLine, ReadsFilesAndOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string output_file, source, svg;
    double size;
  };
  // Without -o the picture's name is the output file's path with .ASM replaced by .svg, folder
  // kept; another ending stays, so out.svg gives out.svg.svg. After "--" an argument is a file
  // even with a leading dash: -odd.ASM would otherwise read as -o with the value dd.ASM.
  const Case cases[] = {
      {{"OUTPUT.ASM"}, "OUTPUT.ASM", "", "OUTPUT.svg", 1000},
      {{"run/OUTPUT3.ASM", "lake.sca"}, "run/OUTPUT3.ASM", "lake.sca", "run/OUTPUT3.svg", 1000},
      {{"out", "-o", "p.svg"}, "out", "", "p.svg", 1000},
      {{"-op.svg", "out"}, "out", "", "p.svg", 1000},
      {{"out", "--output", "p.svg", "src.sca"}, "out", "src.sca", "p.svg", 1000},
      {{"out", "--output=p.svg", "--size=400"}, "out", "", "p.svg", 400},
      {{"out", "-s", "2500"}, "out", "", "out.svg", 2500},
      {{"out.svg"}, "out.svg", "", "out.svg.svg", 1000},
      {{"--", "-odd.ASM"}, "-odd.ASM", "", "-odd.svg", 1000},
      {{"out", "-o", "-"}, "out", "", "-", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Options o = ParseCommandLine(c.args);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.output_file, c.output_file);
    EXPECT_EQ(o.source, c.source);
    EXPECT_EQ(o.svg, c.svg);
    // Exact comparison works because these sizes are whole numbers, which a double holds exactly.
    EXPECT_EQ(o.size, c.size);
  }
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseCommandLine({"x", "-h"}).help);
}

TEST(CommandLine, UnusableCommandLinesExitTwoWithAHint) {
  // In order: no file, a file too many, an unknown option, a missing value, an empty value, a
  // number refused as a size, and a size that is no number.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"a", "b", "c"}, {"a", "--bogus"}, {"a", "-o"}, {"a", "--output="},
      {"a", "--size", "12"}, {"a", "--size=big"}};
  for (const auto& args : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunPreview(args, out, err), 2) << ::testing::PrintToString(args);
    EXPECT_NE(err.str().find("Try 'kavelor-preview --help'"), std::string::npos) << err.str();
    // Complaints must stay off standard output, which carries the picture itself under "-o -".
    EXPECT_TRUE(out.str().empty());
  }
}

TEST(CommandLine, VersionIsShownAsTheToolShowsIt) {
  std::ostringstream out, err;
  EXPECT_EQ(RunPreview({"--version"}, out, err), 0);
  EXPECT_EQ(out.str(), std::string("kavelor-preview ") + KAVELOR_VERSION + "\n");
  EXPECT_TRUE(err.str().empty());
  // With files named too: nothing is read.
  std::ostringstream out2, err2;
  EXPECT_EQ(RunPreview({"missing.ASM", "--version"}, out2, err2), 0);
  EXPECT_EQ(out2.str(), out.str());
  EXPECT_NE(UsageText().find("--version"), std::string::npos);

  test::ScriptConsole con;
  DiskFileTable files(".");
  EXPECT_EQ(RunCommandLine({"--version"}, con, files), 0);
  EXPECT_EQ(con.out, std::string("kavelor ") + KAVELOR_VERSION + "\n");
}

// Both tools take the value of a short option in the same argument
// (-oFILE), and neither groups short options: -hs, -qf are unknown.
TEST(CommandLine, BothToolsRefuseGroupedShortOptionsAlike) {
  // Both command lines of a case have the same shape, with the grouped option in the same place.
  struct Case {
    std::vector<std::string> preview, tool;
  };
  const Case cases[] = {
      {{"-hs", "out"}, {"-qf", "in.sca"}},
      {{"out", "-ho"}, {"in.sca", "-fq"}},
      {{"-hh", "out"}, {"-qq", "in.sca"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool[0]);
    std::ostringstream out, err;
    EXPECT_EQ(RunPreview(c.preview, out, err), 2);
    // Picks the argument with the leading dash: for {"out", "-ho"} the first starts with 'o', so
    // "-ho" is expected in the message.
    const std::string& grouped_preview = c.preview[0][0] == '-' ? c.preview[0] : c.preview[1];
    // rfind from position 0 can match only at the start, so this tests a prefix and lets the hint
    // follow.
    EXPECT_EQ(err.str().rfind("kavelor-preview: unknown option " + grouped_preview + "\n", 0), 0u)
        << err.str();
    test::ScratchDir dir;
    test::ScriptConsole con;
    DiskFileTable files(dir.path());
    EXPECT_EQ(RunCommandLine(c.tool, con, files), 2);
    const std::string& grouped_tool = c.tool[0][0] == '-' ? c.tool[0] : c.tool[1];
    // An assertion that ends the test, since the next line reads element 0.
    ASSERT_FALSE(con.diagnostics.empty());
    EXPECT_EQ(con.diagnostics[0], "kavelor: error: unknown option " + grouped_tool);
  }
  // A value in the same argument is taken by both.
  EXPECT_EQ(ParseCommandLine({"-op.svg", "out"}).svg, "p.svg");
  test::ScratchDir dir;
  // An empty source is enough: the run must still succeed and write its output under the given
  // name.
  dir.Write("in.sca", "");
  test::ScriptConsole con;
  DiskFileTable files(dir.path());
  EXPECT_EQ(RunCommandLine({"-q", "-olake.asm", "in.sca"}, con, files), 0);
  EXPECT_TRUE(dir.Exists("lake.asm"));
}

TEST(CommandLine, HelpNamesTheUsage) {
  std::ostringstream out, err;
  EXPECT_EQ(RunPreview({"--help"}, out, err), 0);
  EXPECT_EQ(out.str().rfind("Usage: kavelor-preview OUTPUT.ASM [SOURCE.sca] [-o FILE.svg]", 0), 0u);
  EXPECT_NE(out.str().find("--output"), std::string::npos);
  EXPECT_TRUE(err.str().empty());
}

TEST(CommandLine, WritesThePictureBesideTheOutputFile) {
  test::ScratchDir dir;
  // Works on a copy, because the default picture lands beside the output file and would otherwise
  // be written among the fixtures.
  dir.Write("OUTPUT.ASM", test::ReadFile(kFixture));
  std::ostringstream out, err;
  EXPECT_EQ(RunPreview({(dir.path() / "OUTPUT.ASM").string()}, out, err), 0) << err.str();
  const std::string svg = dir.Read("OUTPUT.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_NE(out.str().find("4 polygons in 3 cells"), std::string::npos);

  std::ostringstream to_stdout, err2;
  EXPECT_EQ(RunPreview({(dir.path() / "OUTPUT.ASM").string(), "-o", "-"}, to_stdout, err2), 0);
  // Equality also shows that the summary line is not mixed into the picture on standard output.
  EXPECT_EQ(to_stdout.str(), svg);
}

TEST(CommandLine, AFileThatIsNotOutputFailsWithItsName) {
  std::ostringstream out, err;
  const std::string sca = std::string(KAVELOR_EXAMPLES) + "/lake.sca";
  test::ScratchDir dir;
  EXPECT_EQ(RunPreview({sca, "-o", (dir.path() / "p.svg").string()}, out, err), 1);
  EXPECT_EQ(err.str(), "kavelor-preview: error: " + sca +
                           ": not an output file of kavelor: no LWMFileHeader line before the "
                           "polygon data\n");
  // A failed run must not leave a picture behind.
  EXPECT_FALSE(dir.Exists("p.svg"));

  std::ostringstream out2, err2;
  // Here the output file is good and only the source is missing; that alone must stop the picture
  // from being written.
  EXPECT_EQ(RunPreview({kFixture, (dir.path() / "missing.sca").string(), "-o",
                        (dir.path() / "p.svg").string()},
                       out2, err2),
            1);
  EXPECT_NE(err2.str().find("missing.sca: no such file"), std::string::npos) << err2.str();
  EXPECT_FALSE(dir.Exists("p.svg"));
}

TEST(CommandLine, TheProgramRunsFromTheShell) {
  KAVELOR_SKIP_ON_WINDOWS("runs the program through a POSIX shell");
  test::ScratchDir dir;
  const std::string exe = KAVELOR_PREVIEW_EXE;
  const std::string svg = (dir.path() / "two.svg").string();
  // The single quotes keep paths with spaces whole in the shell.
  EXPECT_EQ(std::system(("'" + exe + "' '" + kFixture + "' --output '" + svg + "' >/dev/null").c_str()), 0);
  EXPECT_NE(test::ReadFile(svg).find("</svg>"), std::string::npos);
  const int status = std::system(("'" + exe + "' '" + std::string(KAVELOR_EXAMPLES) +
                                  "/lake.sca' -o '" + svg + ".x' 2>/dev/null")
                                     .c_str());
#ifdef _WIN32
  static_cast<void>(status);
#else
  // On POSIX std::system returns a wait status, not the exit code (exit 1 usually arrives as 256),
  // so it has to be unpacked with these macros.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
#endif
}

}  // namespace
}  // namespace kav::preview

namespace kav::preview {
namespace {

TEST(CommandLine, HtmlWritesThePageBesideTheOutputFile) {
  const Options o = ParseCommandLine({"--html", "run/OUTPUT3.ASM", "lake.sca"});
  EXPECT_TRUE(o.html);
  // The svg field holds the target's name in HTML mode too; --html changes only the default
  // ending, and a name given with -o is kept as it is.
  EXPECT_EQ(o.svg, "run/OUTPUT3.html");
  EXPECT_EQ(o.source, "lake.sca");
  EXPECT_EQ(ParseCommandLine({"out", "--html", "-o", "p.htm"}).svg, "p.htm");
  EXPECT_FALSE(ParseCommandLine({"out"}).html);

  test::ScratchDir dir;
  dir.Write("OUTPUT.ASM", test::ReadFile(kFixture));
  std::ostringstream out, err;
  EXPECT_EQ(RunPreview({"--html", (dir.path() / "OUTPUT.ASM").string()}, out, err), 0) << err.str();
  const std::string page = dir.Read("OUTPUT.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("</html>"), std::string::npos);
  // The page replaces the picture; it is not written in addition to it.
  EXPECT_FALSE(dir.Exists("OUTPUT.svg"));
  EXPECT_NE(out.str().find("4 polygons in 3 cells drawn to "), std::string::npos);

  std::ostringstream help, err2;
  EXPECT_EQ(RunPreview({"--help"}, help, err2), 0);
  EXPECT_NE(help.str().find("kavelor-preview --html OUTPUT.ASM [SOURCE.sca] [-o FILE.html]"), std::string::npos);
}

}  // namespace
}  // namespace kav::preview
