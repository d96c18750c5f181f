// A long outline traced beside the statement loop gives the files of a run
// that traces every outline in turn: at the number of pending vertices
// where the thread takes over, at the edges of the batches it is handed,
// for an outline finished by the finishers or by the loop, for several
// long outlines of one run, and when the thread cannot be started.
#include "clip/trace_beside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace kav {
namespace {

constexpr int kFinishers = 2;
constexpr int kTakeOver = static_cast<int>(TraceBeside::kFewestPending);
// The vertices handed to the thread in one batch.
constexpr int kBatch = 512;

// A lake whose vertices zigzag 2 km in and out round a circle of 20 km:
// every segment is densified on the fine grid, so a segment traced from
// the wrong vertex moves points, and the outline crosses some hundred
// areas.
std::string ZigzagLake(int vertices, int seed_angle = 0) {
  std::ostringstream text;
  text << "; poly water\nRefPoint( rel :a 1 N47.5 E8.5 )\nPoints( 1\n";
  for (int k = 0; k < vertices; ++k) {
    const double angle = 2 * 3.141592653589793 * (k + 0.37 * seed_angle) / vertices;
    const double radius = k % 2 == 0 ? 20000 : 18000;
    text << "  " << std::lround(radius * std::cos(angle)) << " 0 "
         << std::lround(radius * std::sin(angle)) << "\n";
  }
  text << ")\n";
  return text.str();
}

struct Converted : test::ConvertedRun {
  int thread_starts = 0;
};

Converted Convert(const std::string& input, int finishers, int failing_start = 0) {
  std::atomic<int> starts = 0;
  RunHooks hooks;
  hooks.fail_thread_start = [&starts, failing_start](int n) {
    ++starts;
    return n == failing_start;
  };
  Converted c{test::ConvertInScratch(input, finishers, hooks)};
  c.thread_starts = starts;
  return c;
}

void ExpectSameFiles(const Converted& beside, const Converted& in_turn) {
  ASSERT_EQ(beside.run.status, 0) << beside.run.console;
  ASSERT_EQ(in_turn.run.status, 0) << in_turn.run.console;
  ASSERT_EQ(in_turn.files.size(), 4u);
  for (const auto& [name, bytes] : in_turn.files) {
    const auto found = beside.files.find(name);
    ASSERT_NE(found, beside.files.end()) << name;
    EXPECT_TRUE(found->second == bytes) << name << " differs";
  }
}

TEST(TraceBeside, TheThreadTakesOverAtItsNumberOfPendingVertices) {
  // The thread is one start more for an outline one vertex longer: a list
  // of n points leaves n vertices pending, its first point again among
  // them.
  const Converted below = Convert(ZigzagLake(kTakeOver - 1), kFinishers);
  const Converted at = Convert(ZigzagLake(kTakeOver), kFinishers);
  ASSERT_EQ(below.run.status, 0);
  ASSERT_EQ(at.run.status, 0);
  EXPECT_EQ(at.thread_starts, below.thread_starts + 1);
}

TEST(TraceBeside, LongOutlinesGiveTheFilesOfTheRunInTurn) {
  // Points up to the take-over and one more, then a batch handed on
  // after it and one vertex less or more, several batches, and a last
  // batch that is not full.
  const std::vector<int> lengths = {kTakeOver - 1,          kTakeOver,
                                    kTakeOver + 1,          kTakeOver + kBatch - 1,
                                    kTakeOver + kBatch,     kTakeOver + kBatch + 1,
                                    kTakeOver + 3 * kBatch, 6000};
  for (const int n : lengths) {
    SCOPED_TRACE(std::to_string(n) + " vertices");
    const std::string input = ZigzagLake(n);
    ExpectSameFiles(Convert(input, kFinishers), Convert(input, 0));
  }
}

TEST(TraceBeside, SeveralLongOutlinesOfARunGiveTheFilesOfTheRunInTurn) {
  // The first long outline goes to the finishers traced, a short one
  // stays with the loop between, and the thread traces the next long ones,
  // the last of them finished by the loop.
  const std::string input = ZigzagLake(kTakeOver + 700, 1) + ZigzagLake(40, 2) +
                            ZigzagLake(3 * kTakeOver, 3) + ZigzagLake(kTakeOver + 5, 4);
  const Converted beside = Convert(input, kFinishers);
  ExpectSameFiles(beside, Convert(input, 0));
}

TEST(TraceBeside, WithoutItsThreadTheLoopTracesInTurn) {
  // The thread is the first the run starts: the loop's outline has it
  // before the finishers are needed.
  const std::string input = ZigzagLake(2 * kTakeOver);
  const Converted failed = Convert(input, kFinishers, 1);
  ExpectSameFiles(failed, Convert(input, 0));
  ASSERT_FALSE(failed.run.diagnostics.empty());
  EXPECT_NE(failed.run.diagnostics[0].find("cannot start a thread"), std::string::npos)
      << failed.run.diagnostics[0];
}

}  // namespace
}  // namespace kav
