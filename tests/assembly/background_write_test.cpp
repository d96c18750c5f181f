// A file written beside its caller: lent to the writing from each Write to
// the Wait after it, each text written anew or one behind the other.
#include "assembly/background_write.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_error.h"
#include "test_support.h"

namespace kav {
namespace {

TEST(BackgroundWrite, TheFileIsLentFromEachWriteToItsWait) {
  for (const bool thread : {true, false}) {
    SCOPED_TRACE(thread ? "on its thread" : "in the caller");
    test::ScratchDir dir;
    test::ScriptConsole con;
    FileTable files(dir.path());
    ThreadStarts starts(con);
    if (!thread) starts.FailStart = [](int) { return true; };
    const std::string big(1 << 20, 'b');
    {
      BackgroundWrite third(files, starts, 4, "TEMP$3.TMP");
      third.Write(big, "\r\n");
      // Written by the caller, a text is done with when Write returns.
      if (thread) {
        try {
          files.WriteBytes(4, "stray");
          ADD_FAILURE() << "a stray write went through";
        } catch (const RunError& e) {
          EXPECT_STREQ(e.what(), "TEMP$3.TMP: in use by another thread of the run");
        }
      }
      third.Wait();
      // Between texts the caller has the file.
      EXPECT_EQ(files.Written(4), big.size() + 2);
      third.Write("second");
      third.Wait();
      third.WriteHere("third", "!");
      third.Wait();
    }
    files.Close(4);
    EXPECT_EQ(dir.Read("TEMP$3.TMP"), "third!");
  }
}

TEST(BackgroundWrite, AppendingKeepsEveryTextInOrder) {
  test::ScratchDir dir;
  test::ScriptConsole con;
  FileTable files(dir.path());
  ThreadStarts starts(con);
  std::string expected;
  {
    BackgroundWrite second(files, starts, 5, "TEMP$2.TMP", BackgroundWrite::Mode::kAppend);
    for (int k = 0; k < 200; ++k) {
      const std::string text = std::string(static_cast<std::size_t>(k) * 997, 'a' + k % 26);
      if (k % 3)
        second.Write(text, "\r\n");
      else
        second.WriteHere(text, "\r\n");
      second.Wait();
      expected += text + "\r\n";
    }
  }
  files.Close(5);
  EXPECT_TRUE(dir.Read("TEMP$2.TMP") == expected);
}

}  // namespace
}  // namespace kav
