// The progress line on a real terminal: the tool's standard error on a
// pseudo-terminal, whose other end the test reads, against the same run
// with standard error to a file and to a pipe.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "driver/convert.h"
#include "driver/sample_lake.h"
#include "driver/terminal_screen.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;

#ifndef _WIN32

struct TerminalRun {
  int status = -1;
  std::string terminal;  // every byte written to the terminal
};

// Runs body in a child process whose standard error is a new
// pseudo-terminal, which passes the bytes on as they are (no CR put before
// a line end), and whose standard output is the file `out`.
TerminalRun OnTerminal(const std::filesystem::path& out, const std::function<int()>& body) {
  TerminalRun run;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return run;
  }
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  termios mode;
  if (slave < 0 || ::tcgetattr(slave, &mode) != 0) {
    ADD_FAILURE() << "no terminal end: " << std::strerror(errno);
    ::close(master);
    return run;
  }
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ::tcsetattr(slave, TCSANOW, &mode);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(slave, STDERR_FILENO);
    ::close(out_fd);
    ::close(slave);
    const int status = body();
    std::fflush(nullptr);
    ::_exit(status);
  }
  ::close(slave);
  // Read on while the child writes; the end reads as an error once its
  // last descriptor of the terminal is closed.
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) {
      run.terminal.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::close(master);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::vector<std::string> Screen(const std::string& bytes) { return test::TerminalScreen(bytes); }

const std::string kSummary =
    R"(kavelor: \d+ polygon records? in \d+ cells?, \d+ areas? filled; OUTPUT\.ASM [0-9.]+ (bytes|kB|MB), [0-9.]+ s)";

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

#endif

// The program: on a terminal its standard error gets the warnings and the
// summary; to a file or a pipe exactly the warnings, as before; standard
// output gets the same text every time.
TEST(ProgressTerminal, TheProgramWritesTheSummaryOnlyToATerminal) {
#ifdef _WIN32
  GTEST_SKIP() << "the test opens a POSIX pseudo-terminal, which Windows does not have";
#else
  const std::filesystem::path exe =
      std::filesystem::path(KAVELOR_PREVIEW_EXE).parent_path() / "kavelor";
  ASSERT_TRUE(std::filesystem::exists(exe)) << exe << " is not built";
  const std::string input = test::SampleLakeWithWarning();
  // The text of the run as the conversion gives it to a console.
  std::string report;
  std::vector<std::string> warnings;
  {
    ScratchDir dir;
    dir.Write("in.sca", input);
    test::ScriptConsole con;
    ASSERT_EQ(Convert(con, "in.sca", dir.path(), ConvertOptions()), 0);
    report = con.out;
    warnings = con.diagnostics;
  }
  ASSERT_FALSE(warnings.empty());

  for (const char* redirect : {">out 2>err", "2>&1 >out | cat >err"}) {
    SCOPED_TRACE(redirect);
    ScratchDir dir;
    dir.Write("in.sca", input);
    const std::string command = "cd " + Quoted(dir.path()) + " && " + Quoted(exe) +
                                " in.sca </dev/null " + redirect;
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    EXPECT_EQ(dir.Read("err"), Lines(warnings));
    EXPECT_EQ(dir.Read("out"), report);
  }

  ScratchDir dir;
  dir.Write("in.sca", input);
  const TerminalRun run = OnTerminal(dir.path() / "out", [&] {
    if (::chdir(dir.path().c_str()) != 0) return 90;
    ::execl(exe.c_str(), exe.c_str(), "in.sca", static_cast<char*>(nullptr));
    return 91;
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("out"), report);
  // A run this short shows no progress line: the warnings, then the summary.
  const std::string before = Lines(warnings);
  EXPECT_EQ(run.terminal.substr(0, before.size()), before);
  EXPECT_TRUE(std::regex_match(run.terminal.substr(std::min(before.size(), run.terminal.size())),
                               std::regex(kSummary + "\n")))
      << run.terminal;
#endif
}

// A run that shows its progress line from the start: the terminal gets the
// line again and again, each time in place of the last, then clear of it
// the summary; standard output what it gets without a terminal.
TEST(ProgressTerminal, TheLineIsRewrittenInPlaceAndLeavesOnlyTheSummary) {
#ifdef _WIN32
  GTEST_SKIP() << "the test opens a POSIX pseudo-terminal, which Windows does not have";
#else
  std::string input;
  for (int k = 0; k < 200; ++k)
    input += "; poly water\nRefPoint( rel :lake 1.0 N47:30:00 E8:" + std::to_string(k % 60) +
             ":00 e= 420 )\nPoints( 1\n -300 0 -200\n 250 0 -260\n 380 0 150\n)\n";
  ScratchDir plain_dir;
  plain_dir.Write("in.sca", input);
  test::ScriptConsole plain;
  ASSERT_EQ(Convert(plain, "in.sca", plain_dir.path(), ConvertOptions()), 0);
  ASSERT_TRUE(plain.diagnostics.empty());

  ScratchDir dir;
  dir.Write("in.sca", input);
  const TerminalRun run = OnTerminal(dir.path() / "out", [&] {
    StdConsole con;
    ConvertOptions options;
    options.progress.shown = true;
    options.progress.first_after = 0;
    options.progress.every = 0;
    return Convert(con, "in.sca", dir.path(), options);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("out"), plain.out);
  EXPECT_EQ(dir.Read("OUTPUT.ASM"), plain_dir.Read("OUTPUT.ASM"));

  // Every showing starts with a carriage return and has no line end.
  const std::regex showing(R"(\rkavelor: (\d+% read, \d+ outlines?, \d+ records?, about \d+ s left|input read, 200 outlines, \d+ records; writing OUTPUT\.ASM) *)");
  std::size_t shown = 0;
  std::size_t at = 0;
  for (std::sregex_iterator it(run.terminal.begin(), run.terminal.end(), showing), end; it != end;
       ++it) {
    EXPECT_EQ(static_cast<std::size_t>(it->position()), at) << it->str();
    at = static_cast<std::size_t>(it->position() + it->length());
    ++shown;
  }
  EXPECT_GE(shown, 10u);
  // Then the line is taken away (blanks over it, the cursor back at its
  // start), and the summary follows.
  const std::string rest = run.terminal.substr(at);
  EXPECT_TRUE(std::regex_match(rest, std::regex("\r *\r" + kSummary + "\n"))) << rest;
  const std::vector<std::string> screen = Screen(run.terminal);
  ASSERT_EQ(screen.size(), 2u) << run.terminal;
  EXPECT_TRUE(std::regex_match(screen[0], std::regex(kSummary))) << screen[0];
  EXPECT_EQ(screen[1], "");
#endif
}

}  // namespace
}  // namespace kav
