// Files lent to a thread: refused through the table while lent, every byte
// kept across the lending, and safe to write beside the table's owner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/run_error.h"
#include "test_support.h"

namespace kav {
namespace {

// The message of the RunError that use throws, or "" when it throws none.
std::string FailureOf(const std::function<void()>& use) {
  try {
    use();
  } catch (const RunError& e) {
    return e.what();
  }
  return "";
}

TEST(LentFile, EveryUseOfALentNumberThroughTheTableFailsAtOnce) {
  struct Case {
    const char* what;
    bool reading;  // the lent file is open for reading, else for writing
    std::function<void(FileTable&)> use;
  } cases[] = {
      {"WriteLine", false, [](FileTable& t) { t.WriteLine(3, "stray"); }},
      {"WriteBytes", false, [](FileTable& t) { t.WriteBytes(3, "stray"); }},
      {"Flush", false, [](FileTable& t) { t.Flush(3); }},
      {"Rewrite", false, [](FileTable& t) { t.Rewrite(3); }},
      {"Close", false, [](FileTable& t) { t.Close(3); }},
      {"Written", false, [](FileTable& t) { t.Written(3); }},
      {"IsOpen", false, [](FileTable& t) { t.IsOpen(3); }},
      {"IsWriting", false, [](FileTable& t) { t.IsWriting(3); }},
      {"Create", false, [](FileTable& t) { t.Create(3, "other"); }},
      {"Lend", false, [](FileTable& t) { t.Lend(3, "TEMP.TMP"); }},
      {"ReadLine", true, [](FileTable& t) { t.ReadLine(3); }},
      {"ReadLineView", true, [](FileTable& t) { t.ReadLineView(3); }},
      {"Buffered", true, [](FileTable& t) { t.Buffered(3); }},
      {"AtEnd", true, [](FileTable& t) { t.AtEnd(3); }},
      {"Tell", true, [](FileTable& t) { t.Tell(3); }},
      {"Close", true, [](FileTable& t) { t.Close(3); }},
      {"OpenRead", true, [](FileTable& t) { t.OpenRead(3, "in"); }},
      {"NameOf", true, [](FileTable& t) { t.NameOf(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.reading ? " reading" : " writing"));
    test::ScratchDir dir;
    dir.Write("in", "one\r\ntwo\r\n");
    FileTable files(dir.path());
    if (c.reading)
      files.OpenRead(3, "in");
    else
      files.CreateWorkFile(3, "TEMP.TMP");
    files.Create(2, "out");
    LentFile lent = files.Lend(3, c.reading ? "in" : "TEMP.TMP");
    if (!c.reading) lent.WriteLine("through the handle");
    EXPECT_EQ(FailureOf([&] { c.use(files); }),
              std::string(c.reading ? "in" : "TEMP.TMP") + ": in use by another thread of the run");
    // Other numbers stay usable, and the handle goes on.
    files.WriteLine(2, "owner");
    if (!c.reading) {
      lent.WriteLine("after");
      lent.GiveBack();
      files.Close(3);
      EXPECT_EQ(dir.Read("TEMP.TMP"), "through the handle\r\nafter\r\n");
    } else {
      lent.GiveBack();
      EXPECT_EQ(files.ReadLine(3), "one");
    }
  }
}

TEST(LentFile, GivingBackRestoresUseAndKeepsEveryByteInOrder) {
  test::ScratchDir dir;
  {
    FileTable files(dir.path());
    files.CreateWorkFile(3, "TEMP.TMP");
    files.WriteLine(3, "before");
    {
      LentFile lent = files.Lend(3, "TEMP.TMP");
      EXPECT_EQ(lent.Written(), 8u);
      lent.WriteLine("lent 1");
      lent.WriteBytes("raw\n");
      // A moved handle holds the file; the one moved from holds none.
      LentFile moved = std::move(lent);
      EXPECT_FALSE(lent.Held());
      ASSERT_TRUE(moved.Held());
      moved.WriteLine("lent 2");
      EXPECT_EQ(moved.Written(), 8u + 8 + 4 + 8);
      moved.GiveBack();
      EXPECT_FALSE(moved.Held());
      files.WriteLine(3, "given back");
      // Lent again, and destroyed without a give-back: it gives itself back.
      LentFile again = files.Lend(3, "TEMP.TMP");
      again.WriteLine("second loan");
    }
    files.WriteLine(3, "after");
    EXPECT_EQ(files.Written(3), 60u);
    files.Close(3);
    // A work file written partly through a handle reads back checked.
    files.OpenRead(1, "TEMP.TMP");
    EXPECT_EQ(files.ReadLine(1), "before");
    files.CloseAll();
  }
  EXPECT_EQ(dir.Read("TEMP.TMP"), "before\r\nlent 1\r\nraw\nlent 2\r\ngiven back\r\nsecond loan\r\nafter\r\n");
}

// A file lent before it is made is made, rewritten and flushed through its
// handle, as BackgroundWrite does.
TEST(LentFile, AFileLentBeforeItIsMadeIsMadeThroughTheHandle) {
  test::ScratchDir dir;
  dir.Write("TEMP$3.TMP", "an earlier run's much longer text");
  FileTable files(dir.path());
  LentFile lent = files.Lend(4, "TEMP$3.TMP");
  EXPECT_FALSE(lent.IsWriting());
  lent.CreateWorkFile(false);
  EXPECT_TRUE(lent.IsWriting());
  lent.WriteBytes("first");
  lent.Flush();
  EXPECT_EQ(dir.Read("TEMP$3.TMP"), "first");
  lent.Rewrite(false);
  lent.WriteBytes("2nd");
  lent.Flush();
  EXPECT_EQ(dir.Read("TEMP$3.TMP"), "2nd");
  lent.GiveBack();
  EXPECT_TRUE(files.IsWriting(4));
  files.Close(4);
  EXPECT_EQ(dir.Read("TEMP$3.TMP"), "2nd");
}

TEST(LentFile, ClosingEveryFileWhileOneIsLentLosesNoByte) {
  test::ScratchDir dir;
  FileTable files(dir.path());
  files.Create(2, "out");
  files.WriteLine(2, "output");
  files.CreateWorkFile(3, "TEMP.TMP");
  LentFile lent = files.Lend(3, "TEMP.TMP");
  lent.WriteLine("held");
  // CloseAll closes nothing while a file is out.
  EXPECT_EQ(FailureOf([&] { files.CloseAll(); }), "TEMP.TMP: in use by another thread of the run");
  EXPECT_TRUE(files.IsOpen(2));
  files.WriteLine(2, "more");
  // After a failure every other file is closed with its bytes, and the lent
  // one is reported and left to its handle.
  std::string err;
  EXPECT_FALSE(files.CloseAllAfterFailure(&err));
  EXPECT_EQ(err, "TEMP.TMP: in use by another thread of the run");
  EXPECT_FALSE(files.IsOpen(2));
  EXPECT_EQ(dir.Read("out"), "output\r\nmore\r\n");
  lent.WriteLine("still held");
  lent.GiveBack();
  EXPECT_TRUE(files.CloseAllAfterFailure(&err));
  EXPECT_EQ(dir.Read("TEMP.TMP"), "held\r\nstill held\r\n");
}

// A thread writes through its handle while the owner writes, makes, closes
// and reads back other files, which the table notes as it closes them.
TEST(LentFileThread, WritesBesideTheOwnersUseOfOtherNumbers) {
  test::ScratchDir dir;
  constexpr int kLines = 20000;
  FileTable files(dir.path());
  files.CreateWorkFile(3, "TEMP.TMP");
  files.Create(2, "out");
  LentFile lent = files.Lend(3, "TEMP.TMP");
  std::thread writer([&lent] {
    for (int k = 0; k < kLines; ++k) lent.WriteLine("line " + std::to_string(k));
    lent.Flush();
  });
  for (int k = 0; k < 50; ++k) {
    files.WriteLine(2, std::to_string(k));
    const std::string name = "side" + std::to_string(k % 3);
    files.CreateWorkFile(5, name);
    files.WriteLine(5, name);
    files.Close(5);
    files.OpenRead(6, name);
    EXPECT_EQ(files.ReadLine(6), name);
    files.Close(6);
  }
  writer.join();
  lent.GiveBack();
  std::string expected;
  for (int k = 0; k < kLines; ++k) expected += "line " + std::to_string(k) + "\r\n";
  EXPECT_EQ(files.Written(3), expected.size());
  files.CloseAll();
  EXPECT_EQ(dir.Read("TEMP.TMP"), expected);
}

}  // namespace
}  // namespace kav
