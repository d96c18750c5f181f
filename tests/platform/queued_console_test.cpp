// Console text kept for another thread to print: all of it, in the order
// it came, and nothing twice.
#include "platform/queued_console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kav {
namespace {

// Every call in the order it came, as one text.
class Transcript : public Console {
 public:
  void Clear() override { calls += "<CLS>"; }
  std::string ReadLine() override { return {}; }
  void Print(std::string_view text) override { calls += text; }
  void Diagnostic(std::string_view line) override { calls += "<" + std::string(line) + ">"; }
  std::string calls;
};

TEST(QueuedConsole, KeepsEveryKindOfTextInOrderUntilDrained) {
  QueuedConsole queued;
  Transcript con;
  queued.DrainInto(con);
  EXPECT_EQ(con.calls, "");
  queued.Print("a");
  queued.Print("b");
  queued.Diagnostic("warning 1");
  queued.Print("c");
  queued.Clear();
  queued.Print("");
  queued.Diagnostic("warning 2");
  EXPECT_EQ(queued.ReadLine(), "");
  EXPECT_EQ(con.calls, "") << "nothing reaches the console before it is drained";
  queued.DrainInto(con);
  EXPECT_EQ(con.calls, "ab<warning 1>c<CLS><warning 2>");
  queued.DrainInto(con);
  EXPECT_EQ(con.calls, "ab<warning 1>c<CLS><warning 2>");
}

// A thread prints while its owner drains now and then: the console gets
// it all, in order, from the owner's thread alone.
TEST(QueuedConsole, AThreadsTextReachesTheOwnersConsoleInOrder) {
  QueuedConsole queued;
  Transcript con;
  std::atomic<bool> done = false;
  std::thread printer([&] {
    for (int k = 0; k < 20000; ++k) {
      queued.Print(std::to_string(k) + ",");
      if (k % 1000 == 0) queued.Diagnostic(std::to_string(k));
    }
    done = true;
  });
  while (!done) queued.DrainInto(con);
  printer.join();
  queued.DrainInto(con);
  std::string expected;
  for (int k = 0; k < 20000; ++k) {
    expected += std::to_string(k) + ",";
    if (k % 1000 == 0) expected += "<" + std::to_string(k) + ">";
  }
  EXPECT_EQ(con.calls, expected);
}

}  // namespace
}  // namespace kav
