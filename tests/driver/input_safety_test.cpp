// A run never destroys its input and never takes a name it cannot use:
// an input that is one of the work files (by name or through a link), an
// input that is a pipe, output names that are devices or too long.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/sample_lake.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;
using test::ScriptConsole;

struct ToolRun {
  int status = -1;
  std::vector<std::string> diagnostics;
};

ToolRun Go(const ScratchDir& dir, const std::vector<std::string>& args) {
  ScriptConsole con;
  DiskFileTable files(dir.path());
  ToolRun r;
  r.status = RunCommandLine(args, con, files);
  r.diagnostics = con.diagnostics;
  return r;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Each work file made a link to the input, or the input named as a work
// file: the run stops before it writes anything, naming both files, and
// the input keeps every byte.
TEST(InputSafety, AnInputThatIsAWorkFileIsRefusedBeforeAnythingIsWritten) {
  enum class Link { kSymbolic, kHard, kNone };
  struct Case {
    const char* work;
    Link link;
    const char* input;  // the name given to the run
  };
  const Case cases[] = {
      {"TEMP.TMP", Link::kSymbolic, "lake.sca"},  {"TEMP$2.TMP", Link::kSymbolic, "lake.sca"},
      {"TEMP$3.TMP", Link::kSymbolic, "lake.sca"}, {"TEMP.TMP", Link::kHard, "lake.sca"},
      {"TEMP$2.TMP", Link::kHard, "lake.sca"},     {"TEMP$3.TMP", Link::kHard, "lake.sca"},
      {"TEMP.TMP", Link::kNone, "TEMP.TMP"},       {"TEMP$2.TMP", Link::kNone, "TEMP$2.TMP"},
      {"TEMP$3.TMP", Link::kNone, "./TEMP$3.TMP"},
  };
  const std::string lake = test::SampleLakeWithWarning();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.work) + " as " + c.input + " link " +
                 std::to_string(static_cast<int>(c.link)));
    ScratchDir dir;
    const std::string real = c.link == Link::kNone ? c.work : "lake.sca";
    dir.Write(real, lake);
    std::error_code ec;
    if (c.link == Link::kSymbolic)
      std::filesystem::create_symlink("lake.sca", dir.path() / c.work, ec);
    if (c.link == Link::kHard) std::filesystem::create_hard_link(dir.path() / "lake.sca", dir.path() / c.work, ec);
    if (ec) {
      // Windows gives symbolic links only to some users.
      std::cout << "no link made (" << ec.message() << "), case left out\n";
      continue;
    }
    const ToolRun r = Go(dir, {c.input});
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.diagnostics.size(), 1u) << Joined(r.diagnostics);
    EXPECT_EQ(r.diagnostics[0].rfind(std::string("kavelor: error: ") + c.input + ": is the work file " +
                                         c.work + " of the run",
                                     0),
              0u)
        << r.diagnostics[0];
    EXPECT_EQ(dir.Read(real), lake);
    EXPECT_FALSE(dir.Exists("OUTPUT.ASM"));
  }
}

// Devices take the output without --force, since nothing is written over;
// a name the system cannot take is refused with its real cause.
TEST(InputSafety, OutputNamesThatAreDevicesOrCannotBeUsed) {
  struct Case {
    std::string output;
    int status;
    const char* error;  // the start of the error after "kavelor: error: NAME: ", "" for none
  };
  std::vector<Case> cases;
#ifdef _WIN32
  // Windows (and wine) report the name as not found, and creating it fails.
  cases.push_back({std::string(300, 'x') + ".asm", 1, "cannot "});
#else
  cases.push_back({std::string(300, 'x') + ".asm", 1, "cannot be used as the output: "});
#endif
#ifndef _WIN32
  cases.push_back({"/dev/null", 0, ""});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.substr(0, 20));
    ScratchDir dir;
    dir.Write("lake.sca", test::SampleLakeWithWarning());
    const ToolRun r = Go(dir, {"-q", "-o", c.output, "lake.sca"});
    EXPECT_EQ(r.status, c.status) << Joined(r.diagnostics);
    const std::string errors = Joined(r.diagnostics);
    if (*c.error) {
      EXPECT_NE(errors.find("kavelor: error: " + c.output + ": " + c.error), std::string::npos) << errors;
      EXPECT_EQ(errors.find("exists already"), std::string::npos) << errors;
    } else {
      EXPECT_EQ(errors.find("kavelor: error"), std::string::npos) << errors;
    }
  }
}

TEST(InputSafety, AnInputThatIsAPipeIsRefusedAtOnce) {
  KAVELOR_SKIP_ON_WINDOWS("makes a named pipe with mkfifo");
#ifndef _WIN32
  ScratchDir dir;
  const std::string fifo = (dir.path() / "pipe.sca").string();
  ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
  const ToolRun r = Go(dir, {"pipe.sca"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(Joined(r.diagnostics).find("kavelor: error: pipe.sca: is a pipe, not a file"),
            std::string::npos)
      << Joined(r.diagnostics);
#endif
}

}  // namespace
}  // namespace kav
