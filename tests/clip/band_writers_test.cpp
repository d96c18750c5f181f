// Bands written on threads and done in band order: the files get what
// writing the bands in turn gives, also when a band or the doing fails,
// and no more logs are held than the writers were given room for.
#include "clip/band_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "lwm/temp_index.h"
#include "platform/run_error.h"
#include "test_support.h"

namespace kav {
namespace {

// More bands than any room in kShapes (at most 16), so no run can hold all its logs at once. The
// last band, 39, has 39 % 7 + 1 = 5 lines.
constexpr std::size_t kBands = 40;

// Band k writes k % 7 + 1 lines "band k line j".
std::string LineOf(std::size_t band, std::size_t j) {
  return "band " + std::to_string(band) + " line " + std::to_string(j);
}
std::size_t LinesOf(std::size_t band) { return band % 7 + 1; }

// lines_of_last replaces the length of the final band, so a run cut off inside a band can be
// expected too: InTurn(13, 2) gives bands 0 to 11 whole and two lines of band 12.
std::vector<std::string> InTurn(std::size_t bands, std::size_t lines_of_last) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < bands; ++k)
    for (std::size_t j = 0; j < (k + 1 == bands ? lines_of_last : LinesOf(k)); ++j)
      lines.push_back(LineOf(k, j));
  return lines;
}

class BandWritersTest : public testing::Test {
 protected:
  // Created once per test, so the runs a test makes in a loop add to the same file and the
  // expected lines have to add up likewise.
  BandWritersTest() { f_.s.io.files.Create(kRecordsFile, "TEMP.TMP"); }
  void Done(const RecordLog& log) { log.Apply(f_.s.Direct()); }
  // Closes the file before reading it, so no further run may follow in the same test.
  std::vector<std::string> TempLines() {
    f_.s.io.files.Close(kRecordsFile);
    return test::CrLfLines(f_.dir.Read("TEMP.TMP"));
  }
  test::StateFixture f_;
};

struct Shape {
  int threads, ahead;
};
// With no threads the caller writes; {3, 2} has fewer logs ahead than threads, where the room is
// the thread count, 3; {8, 16} has room for 16.
const Shape kShapes[] = {{0, 1}, {1, 1}, {3, 2}, {3, 6}, {8, 16}};

TEST_F(BandWritersTest, LogsAreDoneInBandOrderWithinTheRoomGiven) {
  std::vector<std::string> expected;
  for (const Shape& shape : kShapes) {
    const std::vector<std::string> once = InTurn(kBands, LinesOf(kBands - 1));
    expected.insert(expected.end(), once.begin(), once.end());
    BandWriters writers(f_.s.io.threads, shape.threads, shape.ahead);
    // Bands begun and not yet done may fill every slot, never more.
    const int room = std::max({shape.ahead, shape.threads, 1});
    // Counts the bands begun whose logs are not yet done, and the highest such count. Both are
    // atomic because the writing callback may run on several threads at once.
    std::atomic<int> open{0}, most{0};
    writers.Run(
        kBands,
        [&](std::size_t band, RecordLog& log) {
          const int now = ++open;
          int seen = most.load();
          // A failed exchange reloads seen, so the loop ends once this count is stored or another
          // thread has stored one at least as high.
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
          for (std::size_t j = 0; j < LinesOf(band); ++j)
            log.Line(LineOf(band, j), TempLine::kPlain);
        },
        [&](const RecordLog& log) {
          Done(log);
          // Lowered only after the log is applied, so a log still being done counts as held.
          --open;
        });
    EXPECT_LE(most.load(), room) << shape.threads << " threads";
    EXPECT_GE(most.load(), 1);
  }
  EXPECT_EQ(TempLines(), expected);
}

TEST_F(BandWritersTest, AFailingBandEndsTheFilesWhereItWouldHaveInTurn) {
  for (const int threads : {0, 3}) {
    // Without threads this also asks for 0 logs ahead; with three threads it asks for 6.
    BandWriters writers(f_.s.io.threads, threads, 2 * threads);
    try {
      writers.Run(
          kBands,
          [&](std::size_t band, RecordLog& log) {
            for (std::size_t j = 0; j < LinesOf(band); ++j) {
              // Band 12 would have 12 % 7 + 1 = 6 lines and fails at its third. The two already
              // logged must still reach the file, while later bands that threads may have begun
              // must leave nothing.
              if (band == 12 && j == 2) throw RunError("band 12 cannot be written");
              log.Line(LineOf(band, j), TempLine::kPlain);
            }
          },
          [&](const RecordLog& log) { Done(log); });
      ADD_FAILURE() << "no failure with " << threads << " threads";
    } catch (const RunError& e) {
      EXPECT_STREQ(e.what(), "band 12 cannot be written");
    }
  }
  std::vector<std::string> expected = InTurn(13, 2);
  const std::vector<std::string> again = expected;
  expected.insert(expected.end(), again.begin(), again.end());
  EXPECT_EQ(TempLines(), expected);
}

TEST_F(BandWritersTest, AFailureOfTheDoingStopsTheWriters) {
  for (const int threads : {0, 4}) {
    BandWriters writers(f_.s.io.threads, threads, 8);
    std::size_t done = 0;
    EXPECT_THROW(writers.Run(
                     kBands,
                     [&](std::size_t band, RecordLog& log) {
                       log.Line(LineOf(band, 0), TempLine::kPlain);
                     },
                     [&](const RecordLog& log) {
                       // Thrown before the sixth log is applied, so exactly bands 0 to 4 are in
                       // the file and done stays at 5.
                       if (done == 5) throw RunError("disk full");
                       Done(log);
                       ++done;
                     }),
                 RunError);
    EXPECT_EQ(done, 5u);
  }
  // Each band logs a single line here, so InTurn, which uses LinesOf, does not fit.
  std::vector<std::string> expected;
  for (int twice = 0; twice < 2; ++twice)
    for (std::size_t k = 0; k < 5; ++k) expected.push_back(LineOf(k, 0));
  EXPECT_EQ(TempLines(), expected);
}

TEST_F(BandWritersTest, WithoutThreadsTheCallerWritesEveryBand) {
  // Makes every thread start fail, so the four threads asked for below never run and the work
  // falls back to the caller.
  f_.s.io.threads.FailStart = [](int) { return true; };
  BandWriters writers(f_.s.io.threads, 4, 8);
  std::atomic<int> elsewhere{0};
  const auto caller = std::this_thread::get_id();
  writers.Run(
      kBands,
      [&](std::size_t band, RecordLog& log) {
        if (std::this_thread::get_id() != caller) ++elsewhere;
        for (std::size_t j = 0; j < LinesOf(band); ++j)
          log.Line(LineOf(band, j), TempLine::kPlain);
      },
      [&](const RecordLog& log) { Done(log); });
  EXPECT_EQ(elsewhere.load(), 0);
  EXPECT_EQ(TempLines(), InTurn(kBands, LinesOf(kBands - 1)));
  // The fallback must give the full output and also tell the user about it.
  EXPECT_TRUE(test::HasDiagnostic(f_.con, "kavelor: warning: cannot start a thread"));
}

}  // namespace
}  // namespace kav
