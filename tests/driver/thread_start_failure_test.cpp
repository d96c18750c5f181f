// A thread that cannot be started is done without: a run whose n-th
// thread start fails, or every start from the n-th on, writes the files of
// a run that does everything in turn, gives the same console text and
// warnings, and one warning more that says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system.h"
#include "scasm_gen.h"
#include "test_support.h"

namespace kav {
namespace {

constexpr int kFinishers = 2;
constexpr const char* kThreadWarning = "kavelor: warning: cannot start a thread (";

using Converted = test::ConvertedRun;

Converted Convert(const std::string& input, int finishers,
                  const std::function<bool(int)>& fail_thread_start = {}) {
  RunHooks hooks;
  hooks.fail_thread_start = fail_thread_start;
  return test::ConvertInScratch(input, finishers, hooks);
}

// Outlines across areas for the finishers, polygons crowded into a cell
// south-east of them all, the last cell of the output and big enough (over
// a megabyte) for its TEMP$3.TMP to be written beside the output, and an
// outline start that gives a warning.
std::string Input() {
  kavbench::GenOptions opt;
  opt.seed = 7;
  opt.vertices = 2000;
  std::ostringstream input;
  kavbench::GenerateScasm(opt, input);
  kavbench::GenOptions crowded;
  crowded.seed = 8;
  crowded.vertices = 8000;
  crowded.span_lon = crowded.span_lat = 0.1;
  crowded.centre_lat = 39.9;
  crowded.centre_lon = 12.89;
  kavbench::GenerateScasm(crowded, input);
  return input.str() + "RRStart( 6 32 )\n";
}

TEST(ThreadStartFailure, EachFailedStartGivesTheFilesOfTheRunInTurn) {
  const std::string input = Input();
  const Converted in_turn = Convert(input, 0);
  ASSERT_EQ(in_turn.run.status, 0) << in_turn.run.console;
  ASSERT_EQ(in_turn.files.size(), 4u);
  ASSERT_FALSE(in_turn.run.diagnostics.empty());

  std::atomic<int> starts = 0;
  const Converted threaded = Convert(input, kFinishers, [&](int n) {
    starts = std::max(starts.load(), n);
    return false;
  });
  ASSERT_EQ(threaded.run.diagnostics, in_turn.run.diagnostics);
  // The finishers and their writing thread, the gathering of the cells,
  // their writing into TEMP$2.TMP and indexing (only with more than two
  // cores to run on), and the writing of TEMP$3.TMP.
  ASSERT_EQ(starts, kFinishers + (UsableCores() > 2 ? 4 : 3));

  for (int n = 1; n <= starts; ++n) {
    for (const bool later_too : {false, true}) {
      SCOPED_TRACE("start " + std::to_string(n) + (later_too ? " and every later one" : "") +
                   " fails");
      const Converted c = Convert(input, kFinishers,
                                  [n, later_too](int k) { return k == n || (later_too && k > n); });
      EXPECT_EQ(c.run.status, 0);
      EXPECT_EQ(c.run.console, in_turn.run.console);
      std::vector<std::string> others;
      int warnings = 0;
      for (const std::string& d : c.run.diagnostics) {
        if (d.rfind(kThreadWarning, 0) == 0)
          ++warnings;
        else
          others.push_back(d);
      }
      EXPECT_EQ(warnings, 1);
      EXPECT_EQ(others, in_turn.run.diagnostics);
      ASSERT_EQ(c.files.size(), in_turn.files.size());
      for (const auto& [name, bytes] : in_turn.files)
        EXPECT_TRUE(c.files.at(name) == bytes) << name << " differs from the run in turn";
    }
  }
}

}  // namespace
}  // namespace kav
