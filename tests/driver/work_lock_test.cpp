// Two runs in one folder: the work files have fixed names, so the run that
// holds them keeps them locked, and a second run there stops at once.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clip/finish_pool.h"
#include "driver/startup.h"
#include "output_invariants.h"
#include "statements/input_lines.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;

// A triangle tens of kilometres across: its records fill more than one
// write buffer of TEMP.TMP; then a pond in a block of its own.
const std::string kWide =
    std::string(test::kWideTriangle) + "RefPoint( rel :b 1 N47.5 E8.5 )\n"
    "RRStart( 6 32 -400 0 -300 )\nRoadCont( 350 0 -380 )\nRoadCont( 420 0 200 )\n"
    "RoadCont( -400 0 -300 )\n";
constexpr long kWideSecondStart = 8;
const std::string kPond =
    "; poly land\nRefPoint( rel :c 1 N12.25 E-70.5 )\n"
    "RRStart( 6 32 -400 0 -300 )\nRoadCont( 350 0 -380 )\nRoadCont( 420 0 200 )\n"
    "RoadCont( -400 0 -300 )\n";

// Lets a number of threads go on together once all have arrived. Not
// std::latch: without futexes (the MinGW build) libstdc++ 12 looks at the
// count before it takes the lock it sleeps under, so the last arrival's
// wake-up can come in between and be lost, and the test hangs for good.
class StartGate {
 public:
  explicit StartGate(int threads) : left_(threads) {}
  void ArriveAndWait() {
    std::unique_lock<std::mutex> lock(m_);
    if (--left_ == 0) {
      lock.unlock();
      cv_.notify_all();
      return;
    }
    cv_.wait(lock, [this] { return left_ == 0; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int left_;
};

struct FolderRun {
  int status = -1;
  test::ScriptConsole con;
  explicit FolderRun(const std::string& input_name) : con({"y", input_name, ""}) {}
  void Go(const ScratchDir& dir, const Handlers& h, int threads) {
    DiskFileTable files(dir.path());
    ConvertOptions options;
    options.finish_threads = threads;
    status = RunTool(con, files, h, options);
  }
  // The output file the run reports, or "" when it reports none.
  std::string OutputName() const {
    const std::string mark = "Output is to: ";
    const std::size_t at = con.out.find(mark);
    if (at == std::string::npos) return "";
    const std::size_t from = at + mark.size();
    return con.out.substr(from, con.out.find('\n', from) - from);
  }
};

// The output of a run of input alone in a folder of its own.
std::string OutputAlone(const std::string& input) {
  ScratchDir dir;
  dir.Write("in.sca", input);
  FolderRun r("in.sca");
  r.Go(dir, DefaultHandlers(), 0);
  EXPECT_EQ(r.status, 0);
  return dir.Read("OUTPUT.ASM");
}

bool RefusedFor(const FolderRun& r, const ScratchDir& dir) {
  return r.status != 0 && r.con.diagnostics.size() == 1 &&
         r.con.diagnostics[0].rfind("kavelor: error: " + dir.path().string() + ": ", 0) == 0 &&
         r.con.diagnostics[0].find("TEMP.TMP is locked") != std::string::npos &&
         r.con.out.find("Output is to:") == std::string::npos;
}

int OutputFiles(const ScratchDir& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    n += e.path().filename().string().rfind("OUTPUT", 0) == 0;
  return n;
}

TEST(WorkFolderLock, ASecondRunInTheFolderStopsAndTheFirstGoesOnUnharmed) {
  const std::string wide_alone = OutputAlone(kWide);
  ASSERT_TRUE(test::CheckOutputInvariants(wide_alone).empty());
  for (int threads : {0, 2}) {
    SCOPED_TRACE("finishing threads of the first run: " + std::to_string(threads));
    ScratchDir dir;
    dir.Write("wide.sca", kWide);
    dir.Write("pond.sca", kPond);
    // The first run waits at its second outline start, when the wide
    // triangle's records are in TEMP.TMP, until the second run has ended.
    std::mutex m;
    std::condition_variable cv;
    bool first_waits = false, second_done = false;
    Handlers h = DefaultHandlers();
    h.rr_start = [&, inner = h.rr_start](State& s) {
      if (InputLine(s.io.files) == kWideSecondStart) {
        if (s.hooks.Finishers) WaitForFinishers(s.hooks);
        s.io.files.Flush(kRecordsFile);
        std::unique_lock<std::mutex> lock(m);
        first_waits = true;
        cv.notify_all();
        cv.wait(lock, [&] { return second_done; });
      }
      inner(s);
    };
    FolderRun first("wide.sca");
    std::thread t([&] { first.Go(dir, h, threads); });
    {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return first_waits; });
    }
    const std::string temp_before = dir.Read("TEMP.TMP");
    FolderRun second("pond.sca");
    second.Go(dir, DefaultHandlers(), 0);
    const std::string temp_after = dir.Read("TEMP.TMP");
    {
      std::lock_guard<std::mutex> lock(m);
      second_done = true;
    }
    cv.notify_all();
    t.join();

    EXPECT_TRUE(RefusedFor(second, dir)) << testing::PrintToString(second.con.diagnostics);
    // Refused before it emptied anything or chose an output name.
    EXPECT_GT(temp_before.size(), 0u);
    EXPECT_TRUE(temp_after == temp_before);
    EXPECT_EQ(first.status, 0) << testing::PrintToString(first.con.diagnostics);
    EXPECT_TRUE(first.con.diagnostics.empty()) << testing::PrintToString(first.con.diagnostics);
    EXPECT_EQ(first.OutputName(), "OUTPUT.ASM");
    EXPECT_EQ(OutputFiles(dir), 1);
    const std::string out = dir.Read("OUTPUT.ASM");
    EXPECT_EQ(test::CheckOutputInvariants(out), std::vector<std::string>{});
    EXPECT_TRUE(out == wide_alone) << "the first run's output differs from that of a run alone";
  }
}

TEST(WorkFolderLock, TwoRunsStartedTogetherNeverMixTheirFiles) {
  const std::string outputs_alone[2] = {OutputAlone(kWide), OutputAlone(kPond)};
  const char* const inputs[2] = {"wide.sca", "pond.sca"};
  int refused_runs = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    dir.Write(inputs[0], kWide);
    dir.Write(inputs[1], kPond);
    FolderRun runs[2] = {FolderRun(inputs[0]), FolderRun(inputs[1])};
    StartGate start(2);
    std::vector<std::thread> threads;
    for (int k = 0; k < 2; ++k)
      threads.emplace_back([&, k] {
        start.ArriveAndWait();
        runs[k].Go(dir, DefaultHandlers(), round % 2 == 0 ? 2 : 0);
      });
    for (std::thread& t : threads) t.join();

    int finished = 0;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(inputs[k]);
      if (runs[k].status == 0) {
        ++finished;
        EXPECT_TRUE(runs[k].con.diagnostics.empty());
        const std::string out = dir.Read(runs[k].OutputName());
        EXPECT_EQ(test::CheckOutputInvariants(out), std::vector<std::string>{});
        EXPECT_TRUE(out == outputs_alone[k]) << "output differs from that of a run alone";
      } else {
        ++refused_runs;
        EXPECT_TRUE(RefusedFor(runs[k], dir)) << testing::PrintToString(runs[k].con.diagnostics);
      }
    }
    // A refused run leaves no output of its own; one run always gets through.
    EXPECT_GE(finished, 1);
    EXPECT_EQ(OutputFiles(dir), finished);
  }
  // The runs overlap often enough that some of them meet the lock.
  EXPECT_GT(refused_runs, 0);
}

TEST(WorkFolderLock, RunsOneAfterTheOtherBothFinish) {
  ScratchDir dir;
  dir.Write("wide.sca", kWide);
  dir.Write("pond.sca", kPond);
  FolderRun a("wide.sca"), b("pond.sca");
  a.Go(dir, DefaultHandlers(), 2);
  b.Go(dir, DefaultHandlers(), 0);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(b.status, 0) << testing::PrintToString(b.con.diagnostics);
  EXPECT_EQ(b.OutputName(), "OUTPUT1.ASM");
}

}  // namespace
}  // namespace kav
