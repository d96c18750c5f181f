// Very long input lines: a line is held once, and running out of memory on
// one ends the run with an error naming the file and line.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <string>

#include "driver/startup.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

#ifdef _WIN32
// Both tests skip on Windows, which has no address-space limit or peak count.
using rlim_t = std::uint64_t;
constexpr rlim_t RLIM_INFINITY = ~rlim_t{0};
long PeakKiB() { return 0; }
#else
long PeakKiB() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}
#endif

// Runs the tool in a child process on input file `name` of dir; the report
// holds the status, the growth of the peak memory in KiB and the
// diagnostics, one a line.
test::ChildResult RunInChild(const ScratchDir& dir, const std::string& name, rlim_t address_space) {
  return test::InLimitedChild(test::kNoFileLimit, [&](std::string& report) {
#ifdef _WIN32
    static_cast<void>(address_space);
#else
    if (address_space != RLIM_INFINITY) {
      rlimit rl{address_space, address_space};
      ::setrlimit(RLIMIT_AS, &rl);
    }
#endif
    const long before = PeakKiB();
    test::ScriptConsole con({"y", name, ""});
    int status = -1;
    {
      DiskFileTable files(dir.path());
      status = RunTool(con, files);
    }
    report = std::to_string(status) + "\n" + std::to_string(PeakKiB() - before) + "\n";
    for (const std::string& d : con.diagnostics) report += d + "\n";
    return 0;
  });
}

TEST(LongLine, IsHeldOnceInMemory) {
  KAVELOR_SKIP_ON_WINDOWS("measures the peak memory of a forked child (getrusage)");
  if (kSanitized) GTEST_SKIP() << "the sanitizers' allocator keeps freed memory aside";
  constexpr std::size_t kLine = std::size_t{96} << 20;
  const std::string ref = "; poly water\nRefPoint( rel :a 1 N47.5 E8.5 )\n";
  const std::string start = ref + "RRStart( 6 32 -400 0 -300 )\n";
  const std::string pond = start + "RoadCont( 350 0 -380 )\nRoadCont( 420 0 200 )\n" +
                           "RoadCont( -400 0 -300 )\n";
  const std::string blanks(kLine, ' ');
  struct Case {
    const char* name;
    std::string input;
  } cases[] = {
      {"one line without a line end", std::string(kLine, 'x')},
      {"a long line with CR LF, then a pond", std::string(kLine, 'x') + "\r\n" + pond},
      {"a pond, then a continuation with a long run of blanks",
       pond + "RoadCont( 1 0 2" + blanks + ")\n"},
      {"a continuation whose joined line is a long run of blanks",
       start + "RoadCont( 350 0\n" + blanks + "-380 )\n"},
      {"a RoadLineTo list with a long run of blanks on a line of its own",
       start + "RoadLineTo( 350 0 -380\n" + blanks + "420 0 200\n-400 0 -300 )\n"},
      {"a Points list with its points and a long run of blanks on its line",
       ref + "Points( 1 -400 0 -300 " + blanks + "350 0 -380 420 0 200 )\n"},
      {"a Points list whose line ends in a long run of blanks, ) further down",
       ref + "Points( 1 -400 0 -300 " + blanks + "350 0 -380\n420 0 200\n)\n"},
      {"a Points list whose points follow a long run of blanks on the next line",
       ref + "Points( 1\n" + blanks + "-400 0 -300 350 0 -380 420 0 200 )\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("in.sca", c.input);
    const test::ChildResult r = RunInChild(dir, "in.sca", RLIM_INFINITY);
    ASSERT_EQ(r.status, 0) << r.report;
    const std::size_t nl = r.report.find('\n');
    EXPECT_EQ(r.report.substr(0, nl), "0") << r.report;
    const long grown_kib = std::stol(r.report.substr(nl + 1));
    // The line once, with room for the buffers and the rest of the run.
    EXPECT_LT(grown_kib, static_cast<long>(kLine / 1024 * 3 / 2)) << r.report;
  }
}

TEST(LongLine, RunningOutOfMemoryNamesTheFileAndLine) {
  KAVELOR_SKIP_ON_WINDOWS("needs an address-space limit (setrlimit) and /dev/zero");
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  ScratchDir dir;
  // An endless line: memory runs out before it ends.
  const test::ChildResult r = RunInChild(dir, "/dev/zero", rlim_t{1} << 30);
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(r.report.substr(0, 2), "1\n") << r.report;
  EXPECT_NE(r.report.find("kavelor: error: /dev/zero:1: out of memory"), std::string::npos)
      << r.report;
  EXPECT_EQ(r.report.find("internal error"), std::string::npos) << r.report;
}

}  // namespace
}  // namespace kav
