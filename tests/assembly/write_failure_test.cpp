// A file-size limit (as a full disk would) must stop the run with an error
// naming the file, a non-zero status and no success report. Each case runs
// in a child process that lowers its own limit; the size signal is ignored
// there as the tool's main does, so the write itself reports the failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "assembly/assemble.h"
#include "assembly/scenario.h"
#include "platform/run_error.h"
#include "driver/statement_loop.h"
#include "lwm/cells.h"
#include "test_support.h"

namespace kav {
namespace {

TEST(WriteFailure, FileSizeLimitOnTheOutputStopsTheWholeTool) {
  KAVELOR_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit in a forked child)");
  // The output of an empty run is about 1.2 kB; TEMP.TMP holds 190 bytes.
  test::ScratchDir dir;
  const test::ChildResult r = test::InLimitedChild(600, [&](std::string& report) {
    test::RunResult run = test::RunConversion(dir, "");
    for (const std::string& d : run.diagnostics) report += d + "\n";
    report += "--- console:\n" + run.console;
    return run.status;
  });
  EXPECT_EQ(r.status, 1) << r.report;
  EXPECT_NE(r.report.find("kavelor: error: OUTPUT.ASM: "), std::string::npos) << r.report;
  EXPECT_NE(r.report.find("File too large"), std::string::npos) << r.report;
  EXPECT_EQ(r.report.find("Output is to"), std::string::npos) << r.report;
  EXPECT_LE(dir.Read("OUTPUT.ASM").size(), 600u);
}

// A run with many cells, two records each.
test::Scenario ManyCells() {
  test::Scenario sc;
  for (int c = 0; c < 1200; ++c)
    sc.Enter(static_cast<float>(c % 700), static_cast<float>(c / 700)).Tri(3, 4, c).Tri(1, 4, c + 1);
  return sc;
}

TEST(WriteFailure, LimitReachedLateInTheOutputStopsTheRun) {
  KAVELOR_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit in a forked child)");
  // The output file is the largest one; with the limit between the work
  // files' size and its own, it fails near its end, in the index.
  const test::Scenario sc = ManyCells();
  std::size_t work_size = 0, output_size = 0;
  {
    test::StateFixture free_run;
    test::Play(free_run.s, sc);
    test::FinishRun(free_run.s);
    work_size = std::max(free_run.dir.Read("TEMP.TMP").size(), free_run.dir.Read("TEMP$2.TMP").size());
    output_size = free_run.dir.Read("OUTPUT.ASM").size();
  }
  ASSERT_GT(output_size, work_size + 20000);
  const test::FileSizeLimit limit = work_size + (output_size - work_size) / 2;

  test::StateFixture f;
  const test::ChildResult r = test::InLimitedChild(limit, [&](std::string& report) {
    test::Play(f.s, sc);
    try {
      test::FinishRun(f.s);
    } catch (const RunError& e) {
      report = std::string("error: ") + e.what() + "\n--- console:\n" + f.con.out;
      return 1;
    }
    report = "finished\n--- console:\n" + f.con.out;
    return 0;
  });
  EXPECT_EQ(r.status, 1) << r.report;
  EXPECT_NE(r.report.find("error: OUTPUT.ASM: cannot write: File too large"), std::string::npos)
      << r.report;
  EXPECT_EQ(r.report.find("Output is to"), std::string::npos) << r.report;
  // What was written until then stays on disk.
  EXPECT_EQ(f.dir.Read("OUTPUT.ASM").size(), limit);
}

TEST(WriteFailure, LimitReachedWhileGatheringTheCellsStopsTheAssembly) {
  KAVELOR_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit in a forked child)");
  // TEMP.TMP is complete and closed before the limit falls; the copies of
  // the cell blocks into TEMP$2.TMP then pass it. They are written by a
  // thread beside the gathering one, or, when that thread cannot be
  // started (the second start of the assembly), by the gathering thread.
  for (const bool writer_starts : {true, false}) {
    SCOPED_TRACE(writer_starts ? "TEMP$2.TMP written by its own thread"
                               : "written by the gathering thread");
    const test::Scenario sc = ManyCells();
    test::StateFixture f;
    if (!writer_starts) f.s.io.threads.FailStart = [](int n) { return n == 2; };
    const test::ChildResult r = test::InLimitedChild(test::kNoFileLimit, [&](std::string& report) {
      test::Play(f.s, sc);
      EndCell(f.s.out, f.s.io.book, f.s.io.tpl);
      f.s.io.files.Close(kRecordsFile);
      test::LimitFileSize(100000);
      try {
        AssembleOutput(f.s.io, f.s.assembly);
        WriteIndex(f.s.io.files, f.s.io.tpl, f.s.io.book);
        WriteTrailer(f.s.io.files, f.s.io.tpl);
        f.s.io.files.CloseAll();
      } catch (const RunError& e) {
        report = std::string("error: ") + e.what();
        return 1;
      }
      report = "finished";
      return 0;
    });
    EXPECT_EQ(r.status, 1) << r.report;
    EXPECT_NE(r.report.find("error: TEMP$2.TMP: cannot write: File too large"), std::string::npos)
        << r.report;
    EXPECT_EQ(f.dir.Read("TEMP$2.TMP").size(), 100000u);
    EXPECT_GT(f.dir.Read("TEMP.TMP").size(), 100000u);
  }
}

}  // namespace
}  // namespace kav
