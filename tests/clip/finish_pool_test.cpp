// Outlines finished on threads beside the statement loop: every file, every
// console text and every message must be those of finishing each outline
// in turn, also when the run fails half way.
#include "clip/finish_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "clip/clip_support.h"
#include "clip/finish.h"
#include "lwm/cells.h"
#include "lwm/templates.h"
#include "lwm/temp_index.h"
#include "platform/run_error.h"
#include "platform/table_kinds.h"
#include "scasm_gen.h"
#include "test_support.h"

namespace kav {
namespace {

using Converted = test::ConvertedRun;

Converted Convert(const std::string& input, int threads) {
  return test::ConvertInScratch(input, threads);
}

// With 0 threads outlines are finished in turn, which gives the reference; the run with 3 threads
// must match it. A failed ASSERT leaves only this helper, so the caller goes on to its next input.
void ExpectSameAsInTurn(const std::string& input, const std::string& what) {
  const Converted in_turn = Convert(input, 0);
  const Converted beside = Convert(input, 3);
  EXPECT_EQ(beside.run.status, in_turn.run.status) << what;
  EXPECT_EQ(beside.run.console, in_turn.run.console) << what;
  EXPECT_EQ(beside.run.diagnostics, in_turn.run.diagnostics) << what;
  // Checked before the loop below, which walks only the reference's names: an extra file from the
  // threaded run would otherwise go unnoticed.
  ASSERT_EQ(beside.files.size(), in_turn.files.size()) << what;
  for (const auto& [name, bytes] : in_turn.files)
    EXPECT_TRUE(beside.files.at(name) == bytes) << what << ": " << name << " differs";
}

// Subfolders are not entered, and the order is whatever the file system gives. That is enough
// here, because each input is compared only with itself.
std::vector<std::filesystem::path> FilesIn(const char* folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.is_regular_file()) found.push_back(e.path());
  return found;
}

TEST(FinishPool, SameRunAsFinishingInTurnOnEverySampleAndSeed) {
  std::vector<std::filesystem::path> inputs = FilesIn(KAVELOR_CORPUS);
  for (const auto& p : FilesIn(KAVELOR_FIXTURES))
    if (p.extension() == ".sca") inputs.push_back(p);
  for (const auto& p : FilesIn(KAVELOR_EXAMPLES)) inputs.push_back(p);
  // Without a minimum count, empty folders would let the loop below pass without comparing
  // anything.
  ASSERT_GT(inputs.size(), 20u);
  for (const auto& p : inputs) ExpectSameAsInTurn(test::ReadFile(p), p.filename().string());
}

TEST(FinishPool, SameRunAsFinishingInTurnOnGeneratedSceneries) {
  // Small regions crowd the lakes, so that outlines cross and share cells.
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    kavbench::GenOptions opt;
    opt.seed = seed;
    opt.vertices = 4000;
    // Odd seeds get a region of 0.6 by 0.4, even seeds leave both spans at 0, so both settings are
    // covered twice.
    opt.span_lon = seed % 2 ? 0.6 : 0;
    opt.span_lat = seed % 2 ? 0.4 : 0;
    std::ostringstream input;
    kavbench::GenerateScasm(opt, input);
    ExpectSameAsInTurn(input.str(), "seed " + std::to_string(seed));
  }
}

// Lakes of one outline, the last of the input, are finished in the loop:
// one of a few bands in turn, a larger one in bands on threads.
TEST(FinishPool, SameRunAsFinishingInTurnOnSingleLakes) {
  struct Lake {
    double km;
    std::size_t bands;  // at least this many bands of the loop's length
  };
  for (const Lake& l : {Lake{70, 1}, Lake{200, 12}}) {
    kavbench::LakeOptions lake;
    lake.vertices = 3000;
    lake.extent_km = l.km;
    std::ostringstream input;
    kavbench::GenerateLake(lake, input);
    const Converted in_turn = Convert(input.str(), 0);
    EXPECT_GT(test::CrLfLines(in_turn.files.at("TEMP.TMP")).size(),
              l.bands * FinishPool::kBandLines);
    ExpectSameAsInTurn(input.str(), std::to_string(l.km) + " km lake");
  }
}

// Lakes one after another: each is finished by a finisher, in bands.
TEST(FinishPool, SameRunAsFinishingInTurnOnLakesOneAfterAnother) {
  std::ostringstream input;
  for (int k = 0; k < 3; ++k) {
    kavbench::LakeOptions lake;
    lake.seed = static_cast<std::uint64_t>(k + 1);
    lake.vertices = 2000;
    lake.extent_km = 120;
    lake.centre_lon = 8.5 + 0.8 * k;
    kavbench::GenerateLake(lake, input);
  }
  ExpectSameAsInTurn(input.str(), "three lakes");
}

// Outlines across areas whose points the loop leaves to the finishers to
// trace: a RefPoint in the middle of one makes the loop write what it has
// and go on from its last vertex, a vertex beyond the globe is refused
// with a warning in its place among the others, and the last outline of
// the input is finished in the loop.
TEST(FinishPool, SameRunAsFinishingInTurnWhenFinishersTraceTheOutlines) {
  const std::string ref = "RefPoint( rel :pond 1.0 N47:30:00 E8:30:00 e= 420 )\n";
  const std::string wide = "RRStart( 6 32 -4000 0 -3000 )\nRoadCont( 3500 0 -3800 )\n"
                           "RoadCont( 4200 0 2000 )\nRoadCont( -500 0 4000 )\n"
                           "RoadCont( -3800 0 1500 )\nRoadCont( -4000 0 -3000 )\n";
  const std::string small = "RRStart( 6 32 -40 0 -30 )\nRoadCont( 35 0 -38 )\n"
                            "RoadCont( 42 0 20 )\nRoadCont( -40 0 -30 )\n";
  struct Case {
    const char* what;
    std::string input;
    const char* says;  // a warning the run gives, or ""
  };
  const std::vector<Case> cases = {
      {"outlines across areas, then one in one area", "; poly water\n" + ref + wide + wide +
       small, ""},
      {"the last outline across areas", "; poly water\n" + ref + small + wide, ""},
      {"a RefPoint in the middle of an outline",
       "; poly water\n" + ref +
           "RRStart( 6 32 -4000 0 -3000 )\nRoadCont( 3500 0 -3800 )\nRoadCont( 4200 0 2000 )\n" +
           "RefPoint( rel :pond 1.0 N47:30:00 E8:31:00 e= 420 )\n" +
           "RoadCont( -500 0 4000 )\nRoadCont( -3800 0 1500 )\nRoadCont( -4000 0 -3000 )\n" +
           wide,
       ""},
      {"a RefPoint that leaves the rest of an outline in one area",
       "; poly water\n" + ref + "RRStart( 6 32 -4000 0 -3000 )\nRoadCont( 3500 0 -3800 )\n" +
           "RefPoint( rel :pond 1.0 N47:30:00 E8:30:00 e= 420 )\n" +
           "RoadCont( 3510 0 -3790 )\nRoadCont( 3490 0 -3780 )\nRoadCont( 3500 0 -3800 )\n" +
           wide,
       ""},
      {"a vertex beyond the globe",
       "; poly water\n" + ref +
           "RRStart( 6 32 -4000 0 -3000 )\nRoadCont( 3500 0 -3800 )\nRoadCont( 1e12 0 0 )\n"
           "RoadCont( 4200 0 2000 )\nRoadCont( -500 0 4000 )\nRoadCont( -4000 0 -3000 )\n" +
           wide,
       "beyond the globe"},
  };
  for (const Case& c : cases) {
    const Converted in_turn = Convert(c.input, 0);
    EXPECT_GT(test::CrLfLines(in_turn.files.at("TEMP.TMP")).size(), 100u) << c.what;
    if (*c.says) {
      std::string said;
      for (const std::string& d : in_turn.run.diagnostics) said += d + "\n";
      EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ":\n" << said;
    }
    ExpectSameAsInTurn(c.input, c.what);
  }
}

TEST(FinishPool, FullDiskStopsAtTheSameByteAsFinishingInTurn) {
  KAVELOR_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit in a forked child)");
  kavbench::GenOptions opt;
  opt.seed = 3;
  opt.vertices = 6000;
  std::ostringstream gen;
  kavbench::GenerateScasm(opt, gen);
  const std::string input = gen.str();
  for (const test::FileSizeLimit limit : {test::FileSizeLimit{150000}, test::FileSizeLimit{900000}}) {
    std::string reports[2];
    std::string temps[2];
    int statuses[2];
    for (const int threads : {0, 3}) {
      test::ScratchDir dir;
      const test::ChildResult r = test::InLimitedChild(limit, [&](std::string& report) {
        const test::RunResult run = test::RunConversion(dir, input, threads);
        for (const std::string& d : run.diagnostics) report += d + "\n";
        report += "--- console:\n" + run.console;
        return run.status;
      });
      const int k = threads == 0 ? 0 : 1;
      statuses[k] = r.status;
      reports[k] = r.report;
      temps[k] = dir.Read("TEMP.TMP");
    }
    EXPECT_EQ(statuses[0], 1) << reports[0];
    EXPECT_NE(reports[0].find("File too large"), std::string::npos) << reports[0];
    EXPECT_EQ(statuses[1], statuses[0]);
    EXPECT_EQ(reports[1], reports[0]);
    EXPECT_TRUE(temps[1] == temps[0]) << "TEMP.TMP differs under a limit of " << limit;
  }
}

// One outline across areas of two cells, finished in bands of band_lines
// lines on threads (threads 0: in turn, without a pool): by the loop, as
// the last outline of the input, or by a finisher.
struct FinishedLake {
  std::string temp;
  std::string report;  // failure and messages
  std::vector<std::pair<int, int>> cells;
};

test::Pts LakeRing() {
  // A wobbly circle 1400 units across, counter-clockwise on the screen.
  test::Pts ring;
  for (int k = 0; k < 600; ++k) {
    const double a = -2 * 3.14159265358979 * k / 600;
    const double r = 700 + 60 * std::sin(5 * a) + 25 * std::cos(17 * a);
    ring.push_back({std::round(static_cast<float>(128 + r * std::cos(a))),
                    std::round(static_cast<float>(128 + r * std::sin(a)))});
  }
  return ring;
}

enum class FinishedBy { kLoop, kFinisher };

FinishedLake FinishLake(int threads, std::size_t band_lines, bool fill,
                        FinishedBy by = FinishedBy::kLoop,
                        test::FileSizeLimit limit = test::kNoFileLimit) {
  FinishedLake lake;
  test::StateFixture f;
  // The messages and the failure, if any, in the report.
  auto body = [&](std::string& report) {
    int status = 0;
    f.s.block.KindCur = "; poly lake water";
    f.s.clip.FillEnclosed = fill;
    f.s.clip.OutlineLine = 7;
    // Area (30, 30) of cell (2, 2): the lake reaches into cell (3, 3).
    test::PlaceRecordArea(f.s, 2, 2, 30, 30);
    test::OpenTemp(f.s);
    std::optional<FinishPool> pool;
    if (threads > 0) {
      pool.emplace(f.s.io, f.s.out, threads, FinishPool::Finish{}, band_lines);
      if (by == FinishedBy::kLoop) pool->EndOfInput();
      f.s.hooks.Finishers = &*pool;
    }
    try {
      test::Trace(f.s, LakeRing());
      FinishOutline(f.s, 0);
      if (pool) pool->WaitUntilWritten();
      EndCell(f.s.out, f.s.io.book, f.s.io.tpl);
      f.s.io.files.Close(kRecordsFile);
    } catch (const std::exception& e) {
      report = std::string("failed: ") + e.what() + "\n";
      status = 1;
    }
    f.s.hooks.Finishers = nullptr;
    for (const std::string& d : f.con.diagnostics) report += d + "\n";
    return status;
  };
  if (limit == test::kNoFileLimit) {
    std::string report;
    EXPECT_EQ(body(report), 0) << report;
    lake.report = report;
    for (int k = 1; k <= f.s.io.book.CellCount; ++k)
      lake.cells.emplace_back(f.s.io.book.CellX[k], f.s.io.book.CellY[k]);
  } else {
    const test::ChildResult r = test::InLimitedChild(limit, body);
    lake.report = "status " + std::to_string(r.status) + "\n" + r.report;
  }
  lake.temp = f.dir.Read("TEMP.TMP");
  return lake;
}

std::size_t RecordsIn(const std::string& temp) {
  std::size_t n = 0;
  const std::string draw = "LWMDataAreaDrawPolygons";
  for (std::size_t at = temp.find(draw); at != std::string::npos; at = temp.find(draw, at + 1)) ++n;
  return n;
}

TEST(FinishPoolBands, OneOutlineInBandsWritesWhatItWritesInTurn) {
  struct Case {
    int threads;
    std::size_t band_lines;
    bool fill;
  };
  const Case cases[] = {{3, 1, true}, {3, 40, true}, {2, 100, true}, {8, 25, false}, {1, 1, false}};
  for (const Case& c : cases) {
    const FinishedLake in_turn = FinishLake(0, 0, c.fill);
    EXPECT_GT(RecordsIn(in_turn.temp), c.fill ? 35u : 25u);
    EXPECT_EQ(in_turn.cells.size(), 4u);
    for (const FinishedBy by : {FinishedBy::kLoop, FinishedBy::kFinisher}) {
      const FinishedLake banded = FinishLake(c.threads, c.band_lines, c.fill, by);
      const std::string what = std::to_string(c.threads) + " threads, bands of " +
                               std::to_string(c.band_lines) +
                               (c.fill ? " lines, filled" : " lines") +
                               (by == FinishedBy::kLoop ? ", in the loop" : ", by a finisher");
      EXPECT_TRUE(banded.temp == in_turn.temp) << what;
      EXPECT_EQ(banded.report, in_turn.report) << what;
      EXPECT_EQ(banded.cells, in_turn.cells) << what;
    }
  }
}

TEST(FinishPoolBands, FullDiskInABandStopsAtTheSameByteAsInTurn) {
  KAVELOR_SKIP_ON_WINDOWS("needs a file-size limit (setrlimit in a forked child)");
  const std::size_t whole = FinishLake(0, 0, true).temp.size();
  for (const std::size_t cut : {whole / 3, whole * 4 / 5}) {
    const test::FileSizeLimit limit{cut};
    const FinishedLake in_turn = FinishLake(0, 0, true, FinishedBy::kLoop, limit);
    EXPECT_EQ(in_turn.report.rfind("status 1\nfailed: ", 0), 0u) << in_turn.report;
    EXPECT_NE(in_turn.report.find("File too large"), std::string::npos) << in_turn.report;
    EXPECT_LT(in_turn.temp.size(), whole);
    for (const FinishedBy by : {FinishedBy::kLoop, FinishedBy::kFinisher}) {
      const FinishedLake banded = FinishLake(3, 30, true, by, limit);
      EXPECT_EQ(banded.report, in_turn.report);
      EXPECT_TRUE(banded.temp == in_turn.temp) << "TEMP.TMP differs under a limit of " << cut;
    }
  }
}

// The pool itself, with finishers that write what the test tells them.
class PoolOrder : public testing::Test {
 protected:
  PoolOrder() { f_.s.io.files.Create(kRecordsFile, "TEMP.TMP"); }

  // An outline as the pool takes it over: one that reaches beyond its
  // first area.
  void HandOver(FinishPool& pool, long line) {
    f_.s.clip.OutlineLine = line;
    f_.s.traced.TraceX = {0, 300, 300};
    f_.s.traced.TraceY = {0, 0, 300};
    f_.s.traced.TraceLimited = {0, 0, 0};
    f_.s.clip.TraceLeft = 1;
    ASSERT_TRUE(pool.Take(f_.s, 0));
    EXPECT_EQ(f_.s.clip.TraceLeft, 0);
    EXPECT_TRUE(f_.s.traced.TraceX.empty());
  }
  void LoopWrites(const std::string& line) { WriteTempLine(f_.s.out, line, TempLine::kPlain); }
  std::vector<std::string> TempLines() {
    f_.s.io.files.Close(kRecordsFile);
    return test::CrLfLines(f_.dir.Read("TEMP.TMP"));
  }

  test::StateFixture f_;
};

// Writes "outline N" lines, many of them for outline 2, and fails on
// outline 4.
void WriteOutline(OutlineFinish& s, int) {
  const int count = s.clip.OutlineLine == 2 ? 100000 : 1;
  for (int k = 0; k < count; ++k)
    WriteTempLine(s.out, "outline " + std::to_string(s.clip.OutlineLine), TempLine::kPlain);
  Warn(s.out, s.clip.OutlineLine, "finished");
  if (s.clip.OutlineLine == 4) throw RunError("outline 4 cannot be finished");
}

TEST_F(PoolOrder, LogsAreWrittenInTheOrderOfTheInput) {
  {
    FinishPool pool(f_.s.io, f_.s.out, 3, WriteOutline);
    LoopWrites("loop a");
    HandOver(pool, 1);
    LoopWrites("loop b");
    HandOver(pool, 2);
    LoopWrites("loop c");
    pool.PassOnLargeLoopLog();
    HandOver(pool, 3);
    LoopWrites("loop d");
    pool.WaitUntilWritten();
    EXPECT_EQ(f_.s.out.Sink, &f_.s.Direct());
    LoopWrites("loop e");
  }
  const std::vector<std::string> lines = TempLines();
  ASSERT_EQ(lines.size(), 100007u);
  EXPECT_EQ(lines[0], "loop a");
  EXPECT_EQ(lines[1], "outline 1");
  EXPECT_EQ(lines[2], "loop b");
  for (std::size_t k = 3; k < 100003; ++k) ASSERT_EQ(lines[k], "outline 2") << k;
  EXPECT_EQ(lines[100003], "loop c");
  EXPECT_EQ(lines[100004], "outline 3");
  EXPECT_EQ(lines[100005], "loop d");
  EXPECT_EQ(lines[100006], "loop e");
  EXPECT_EQ(f_.con.diagnostics.size(), 3u);
  EXPECT_NE(f_.con.diagnostics.at(1).find(":2: finished"), std::string::npos);
}

TEST_F(PoolOrder, AFailingOutlineEndsTheFilesWhereItWouldHaveInTurn) {
  bool thrown = false;
  {
    FinishPool pool(f_.s.io, f_.s.out, 2, WriteOutline);
    try {
      HandOver(pool, 1);
      LoopWrites("loop a");
      HandOver(pool, 4);
      LoopWrites("loop b");
      HandOver(pool, 3);
      // The loop itself fails later: the outline before it fails first.
      throw RunError("the loop fails");
    } catch (const RunError&) {
      try {
        pool.WaitUntilWritten();
      } catch (const RunError& e) {
        thrown = true;
        EXPECT_STREQ(e.what(), "outline 4 cannot be finished");
      }
    }
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(TempLines(), (std::vector<std::string>{"outline 1", "loop a", "outline 4"}));
  ASSERT_EQ(f_.con.diagnostics.size(), 2u);
  EXPECT_NE(f_.con.diagnostics[1].find(":4: finished"), std::string::npos);
}

TEST_F(PoolOrder, AFailureOfTheLoopKeepsWhatCameBeforeIt) {
  {
    FinishPool pool(f_.s.io, f_.s.out, 2, WriteOutline);
    HandOver(pool, 1);
    LoopWrites("loop a");
    HandOver(pool, 3);
    LoopWrites("loop b");
    pool.WaitUntilWritten();
  }
  EXPECT_EQ(TempLines(),
            (std::vector<std::string>{"outline 1", "loop a", "outline 3", "loop b"}));
}

// A finisher's state has neither the console nor the file table nor a hook
// of the run: a finisher that wrote past its log would not compile. The
// whole state of a run has them all, so the test can tell.
template <typename S>
concept ReachesTheRun = requires(S& s) {
  s.io;
}
|| requires(S& s) { s.hooks; }
|| requires(S& s) { s.con; }
|| requires(S& s) { s.files; };
static_assert(!ReachesTheRun<OutlineFinish>);
static_assert(ReachesTheRun<State>);

TEST_F(PoolOrder, AFinisherWarnsWithTheInputNameOfTheRun) {
  f_.s.out.InFileName = "coast.sca";
  {
    FinishPool pool(f_.s.io, f_.s.out, 1, [](OutlineFinish& s, int) {
      Warn(s.out, s.clip.OutlineLine, "finished alone");
    });
    HandOver(pool, 5);
    pool.WaitUntilWritten();
  }
  ASSERT_EQ(f_.con.diagnostics.size(), 1u);
  EXPECT_NE(f_.con.diagnostics[0].find("coast.sca:5: finished alone"), std::string::npos)
      << f_.con.diagnostics[0];
}


// A console that counts the calls made on another thread than the one
// that made it.
class OwnThreadConsole : public test::ScriptConsole {
 public:
  void Print(std::string_view text) override {
    Note();
    ScriptConsole::Print(text);
  }
  void Diagnostic(std::string_view line) override {
    Note();
    ScriptConsole::Diagnostic(line);
  }
  std::atomic<int> foreign = 0;

 private:
  void Note() {
    if (std::this_thread::get_id() != owner_) ++foreign;
  }
  const std::thread::id owner_ = std::this_thread::get_id();
};

// From the first outline handed over until the writing is done, TEMP.TMP
// is lent to the writing thread: the loop's own use of it fails at once.
// What the thread prints reaches the console from the loop, in order.
TEST(FinishPool, TheWritingThreadHoldsTempTmpAndPrintsThroughTheLoop) {
  test::ScratchDir dir;
  OwnThreadConsole con;
  DiskFileTable files(dir.path());
  State s(con, files);
  SetStartingValues(s.grid, s.io.book);
  InitTemplates(s.io.tpl);
  files.CreateWorkFile(kRecordsFile, kFirstTemp);
  auto hand_over = [&s](FinishPool& pool, long line) {
    s.clip.OutlineLine = line;
    s.traced.TraceX = {0, 300, 300};
    s.traced.TraceY = {0, 0, 300};
    s.traced.TraceLimited = {0, 0, 0};
    s.clip.TraceLeft = 1;
    ASSERT_TRUE(pool.Take(s, 0));
  };
  {
    FinishPool pool(s.io, s.out, 2, [](OutlineFinish& o, int) {
      WriteTempLine(o.out, "outline " + std::to_string(o.clip.OutlineLine), TempLine::kPlain);
      Say(o.out, "text " + std::to_string(o.clip.OutlineLine) + ";");
      Warn(o.out, o.clip.OutlineLine, "finished");
    });
    WriteTempLine(s.out, "loop a", TempLine::kPlain);
    hand_over(pool, 1);
    EXPECT_EQ(test::RunErrorOf([&] { files.WriteLine(kRecordsFile, "stray"); }),
              "TEMP.TMP: in use by another thread");
    WriteTempLine(s.out, "loop b", TempLine::kPlain);
    Say(s.out, "loop;");
    hand_over(pool, 2);
    pool.PassOnLargeLoopLog();
    pool.WaitUntilWritten();
    WriteTempLine(s.out, "loop c", TempLine::kPlain);
  }
  files.Close(kRecordsFile);
  EXPECT_EQ(test::CrLfLines(dir.Read(kFirstTemp)),
            (std::vector<std::string>{"loop a", "outline 1", "loop b", "outline 2", "loop c"}));
  EXPECT_EQ(con.out, "text 1;loop;text 2;");
  EXPECT_EQ(con.diagnostics, (std::vector<std::string>{"kavelor: warning: input:1: finished",
                                                       "kavelor: warning: input:2: finished"}));
  EXPECT_EQ(con.foreign, 0);
}

}  // namespace
}  // namespace kav
