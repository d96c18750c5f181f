// Files lent to a thread: refused through the table while they are out,
// whole when they come back, and written beside the table's other files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "platform/files.h"
#include "platform/table_kinds.h"
#include "test_support.h"

namespace kav {
namespace {

class LentFiles : public ::testing::TestWithParam<test::TableKind> {
 protected:
  LentFiles() : files_(GetParam().make(dir_)) {}
  std::string Text(const std::string& name) { return GetParam().text(dir_, *files_, name); }

  test::ScratchDir dir_;
  std::unique_ptr<FileTable> files_;
};

std::string Lines(const std::string& stem, int from, int to) {
  std::string text;
  for (int k = from; k < to; ++k) text += stem + std::to_string(k) + "\r\n";
  return text;
}

// Every use of a lent number through the table fails at once, naming the
// file; the table's other numbers go on as before.
TEST_P(LentFiles, ALentNumberIsRefusedThroughTheTable) {
  GetParam().put(dir_, *files_, "in", "a\nb\n");
  files_->CreateWorkFile(3, "TEMP.TMP");
  files_->WriteLine(3, "before");
  files_->OpenRead(1, "in");
  files_->Create(2, "out");
  LentFile lent = files_->Lend(3);
  std::string s;
  const std::pair<const char*, std::function<void(FileTable&)>> uses[] = {
      {"WriteLine", [](FileTable& f) { f.WriteLine(3, "x"); }},
      {"WriteBytes", [](FileTable& f) { f.WriteBytes(3, "x"); }},
      {"Flush", [](FileTable& f) { f.Flush(3); }},
      {"Rewrite", [](FileTable& f) { f.Rewrite(3); }},
      {"Close", [](FileTable& f) { f.Close(3); }},
      {"ReadLine", [](FileTable& f) { f.ReadLine(3); }},
      {"ReadRange", [&](FileTable& f) { f.ReadRange(3, 0, 1, s); }},
      {"CopyRange", [](FileTable& f) { f.CopyRange(2, 3, 0, 1); }},
      {"Tell", [](FileTable& f) { f.Tell(3); }},
      {"Written", [](FileTable& f) { f.Written(3); }},
      {"IsOpen", [](FileTable& f) { f.IsOpen(3); }},
      {"IsWriting", [](FileTable& f) { f.IsWriting(3); }},
      {"NameOf", [](FileTable& f) { f.NameOf(3); }},
      {"OpenRead", [](FileTable& f) { f.OpenRead(3, "in"); }},
      {"Create", [](FileTable& f) { f.Create(3, "other"); }},
      {"Lend", [](FileTable& f) { f.Lend(3); }},
  };
  for (const auto& [what, use] : uses)
    EXPECT_EQ(test::RunErrorOf([&] { use(*files_); }), "TEMP.TMP: in use by another thread") << what;
  EXPECT_EQ(files_->ReadLine(1), "a");
  files_->WriteLine(2, "beside");
  files_->Close(2);
  EXPECT_EQ(Text("out"), "beside\r\n");
  EXPECT_TRUE(lent.IsWriting());
}

// A number lent before it is opened is named by number, then by the name
// the thread opens it as.
TEST_P(LentFiles, ANumberLentUnopenedIsNamedOnceItIsOpened) {
  LentFile lent = files_->Lend(4);
  EXPECT_FALSE(lent.IsWriting());
  EXPECT_EQ(test::RunErrorOf([&] { files_->IsOpen(4); }), "file number 4: in use by another thread");
  lent.CreateWorkFile("TEMP$3.TMP", false);
  EXPECT_EQ(test::RunErrorOf([&] { files_->WriteLine(4, "x"); }), "TEMP$3.TMP: in use by another thread");
  lent.WriteLine("cell");
  lent.GiveBack();
  EXPECT_EQ(files_->NameOf(4), "TEMP$3.TMP");
  files_->Close(4);
  EXPECT_EQ(Text("TEMP$3.TMP"), "cell\r\n");
}

// The table a file is held in has that number alone.
TEST_P(LentFiles, ALentFilesTableHoldsItsNumberAlone) {
  files_->Create(3, "mine");
  LentFile lent = files_->Lend(3);
  FileTable& held = lent.Files();
  EXPECT_EQ(held.NameOf(3), "mine");
  EXPECT_EQ(test::RunErrorOf([&] { held.Create(5, "other"); }),
            "other: cannot be opened as file number 5 in the table of file number 3, lent to this "
            "thread");
  EXPECT_EQ(test::RunErrorOf([&] { held.Lend(3); }),
            "file number 3: not lent on by the table of a file lent to this thread");
  EXPECT_EQ(test::RunErrorOf([&] { held.WriteLine(5, "x"); }), "file number 5 is not open");
}

// Given back in any way, the file is the table's again, open as the thread
// left it, with every byte written through the handle in order.
TEST_P(LentFiles, GivenBackTheFileKeepsEveryByteInOrder) {
  const std::pair<const char*, std::function<void(LentFile&)>> ways[] = {
      {"GiveBack", [](LentFile& lent) { lent.GiveBack(); }},
      {"the handle's end", [](LentFile& lent) { LentFile ending = std::move(lent); }},
      {"a handle moved over it", [](LentFile& lent) { lent = LentFile(); }},
  };
  for (const auto& [way, give_back] : ways) {
    SCOPED_TRACE(way);
    files_->Create(3, "out");
    files_->WriteLine(3, "by the table");
    LentFile lent = files_->Lend(3);
    ASSERT_TRUE(lent);
    lent.WriteLine("by the handle");
    lent.WriteBytes(std::string(300000, 'b'));
    lent.WriteLine("");
    EXPECT_EQ(lent.Written(), 14 + 15 + 300002u);
    give_back(lent);
    EXPECT_FALSE(lent);
    files_->WriteLine(3, "by the table again");
    EXPECT_EQ(files_->Written(3), 14 + 15 + 300002u + 20);
    files_->Close(3);
    EXPECT_EQ(Text("out"), "by the table\r\nby the handle\r\n" + std::string(300000, 'b') +
                               "\r\nby the table again\r\n");
  }
}

// A thread writes its lent file while the table's owner reads, writes,
// closes and opens other numbers, and another thread lends and gives back
// a number of its own; nothing is lost or mixed.
TEST_P(LentFiles, AThreadWritesItsFileWhileTheOwnerUsesOthers) {
  constexpr int kLines = 20000;
  GetParam().put(dir_, *files_, "in", Lines("in ", 0, kLines));
  files_->OpenRead(1, "in");
  LentFile records = files_->Lend(3);
  std::thread writer([&records] {
    records.CreateWorkFile("records");
    for (int k = 0; k < kLines; ++k) records.WriteLine("record " + std::to_string(k));
    // Closed and made again in the thread: the notes of closed files are shared.
    records.Files().Close(records.Number());
    records.CreateWorkFile("records");
    records.WriteBytes(Lines("record ", 0, kLines));
  });
  std::thread other([this] {
    for (int k = 0; k < 50; ++k) {
      LentFile cell = files_->Lend(5);
      if (k == 0)
        cell.CreateWorkFile("cell", false);
      else
        cell.Rewrite(false);
      cell.WriteLine("cell " + std::to_string(k));
      cell.Flush();
    }
  });
  std::string copied;
  for (int round = 0; round < 20; ++round) {
    files_->Create(2, "out");
    for (int k = 0; k < kLines / 20; ++k) files_->WriteLine(2, files_->ReadLineView(1));
    files_->Close(2);
    files_->OpenRead(4, "out");
    while (!files_->AtEnd(4)) copied += files_->ReadLine(4) + "\r\n";
    files_->Close(4);
  }
  writer.join();
  other.join();
  records.GiveBack();
  EXPECT_EQ(copied, Lines("in ", 0, kLines));
  files_->CloseAll();
  EXPECT_EQ(Text("records"), Lines("record ", 0, kLines));
  EXPECT_EQ(Text("cell"), "cell 49\r\n");
}

// Closing everything waits for the files still lent out and closes them
// with the rest, holding all the thread wrote, also what it wrote after
// the close began.
TEST_P(LentFiles, ClosingEverythingWaitsForAThreadThatHoldsAFile) {
  for (bool failure : {false, true}) {
    SCOPED_TRACE(failure ? "CloseAllAfterFailure" : "CloseAll");
    files_->Create(2, "beside");
    files_->WriteLine(2, "beside");
    files_->Create(3, "lent");
    LentFile lent = files_->Lend(3);
    std::atomic<bool> closing = false;
    std::thread writer([&] {
      lent.WriteBytes(Lines("early ", 0, 100));
      while (!closing) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      lent.WriteBytes(Lines("late ", 0, 100));
      lent.GiveBack();
    });
    closing = true;
    if (failure) {
      EXPECT_TRUE(files_->CloseAllAfterFailure(nullptr));
    } else {
      files_->CloseAll();
    }
    writer.join();
    EXPECT_FALSE(files_->IsOpen(3));
    EXPECT_EQ(Text("lent"), Lines("early ", 0, 100) + Lines("late ", 0, 100));
    EXPECT_EQ(Text("beside"), "beside\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(FileTables, LentFiles, ::testing::Values(test::kOnDisk, test::kInMemory),
                         [](const auto& info) { return std::string(info.param.name); });

// A handle that outlives the table that lent its file closes the file
// itself when it ends, keeping what was written to it.
TEST(LentFile, OneThatOutlivesItsTableClosesItsFile) {
  test::ScratchDir dir;
  auto files = std::make_unique<DiskFileTable>(dir.path());
  files->Create(3, "out");
  files->WriteLine(3, "by the table");
  LentFile lent = files->Lend(3);
  files.reset();
  lent.WriteLine("by the handle");
  lent.GiveBack();
  EXPECT_EQ(dir.Read("out"), "by the table\r\nby the handle\r\n");
}

}  // namespace
}  // namespace kav
