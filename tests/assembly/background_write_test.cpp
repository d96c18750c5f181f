// A file written by a thread beside the caller: its own while a text is on
// the way, the caller's again once it is written, with the same bytes
// whether the thread runs or the caller writes every text itself.
#include "assembly/background_write.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/memory_files.h"
#include "platform/table_kinds.h"
#include "test_support.h"

namespace kav {
namespace {

constexpr int kFile = 4;

TEST(BackgroundWrite, TheThreadHoldsItsFileUntilWaitAndWritesEveryText) {
  const std::string big(300000, 'b');
  struct Case {
    const char* what;
    BackgroundWrite::Mode mode;
    bool thread;  // else every start of a thread fails
    std::string expected;
  } cases[] = {
      {"each text anew, on a thread", BackgroundWrite::Mode::kEachAnew, true, "third" + big},
      {"each text anew, by the caller", BackgroundWrite::Mode::kEachAnew, false, "third" + big},
      {"one behind the other, on a thread", BackgroundWrite::Mode::kAppend, true,
       "first|second|third" + big},
      {"one behind the other, by the caller", BackgroundWrite::Mode::kAppend, false,
       "first|second|third" + big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScriptConsole con;
    ThreadStarts starts(con);
    if (!c.thread) starts.FailStart = [](int) { return true; };
    MemoryFileTable files;
    {
      BackgroundWrite writer(starts, "TEMP$3.TMP", c.mode);
      writer.WriteHere(files.Lend(kFile), "first", "|");
      EXPECT_EQ(files.TextOf("TEMP$3.TMP").value_or(""), c.mode == BackgroundWrite::Mode::kEachAnew ? "first|" : "");
      writer.Write(files.Lend(kFile), "second", "|");
      // Refused, whether the text is written yet or not: the loan lasts until Wait.
      EXPECT_EQ(test::RunErrorOf([&] { files.WriteLine(kFile, "stray"); }),
                "TEMP$3.TMP: in use by another thread");
      writer.Wait();
      EXPECT_TRUE(files.IsWriting(kFile));
      writer.Write(files.Lend(kFile), "third", big);
      writer.Wait();
    }
    files.Close(kFile);
    EXPECT_EQ(files.TextOf("TEMP$3.TMP").value_or("<none>"), c.expected);
    EXPECT_EQ(con.diagnostics.size(), c.thread ? 0u : 1u);
  }
}

// A failed write comes with Wait, and the number is the table's again then.
TEST(BackgroundWrite, AFailureOfTheThreadComesWithWaitAndTheFileComesBack) {
  test::ScriptConsole con;
  ThreadStarts starts(con);
  test::ScratchDir dir;
  DiskFileTable files(dir.path());
  BackgroundWrite writer(starts, "no/such/folder/TEMP$3.TMP");
  writer.Write(files.Lend(kFile), "text");
  EXPECT_EQ(test::RunErrorOf([&] { writer.Wait(); }),
            "no/such/folder/TEMP$3.TMP: cannot create: " + ErrorText(ENOENT));
  EXPECT_FALSE(files.IsOpen(kFile));
}

}  // namespace
}  // namespace kav
