// Numbered text files: line ends, bytes passed through, positions and
// failures that name the file.
#include "platform/disk_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/run_error.h"
#include "test_support.h"

namespace kav {
namespace {

TEST(FileTable, ReadsLfAndCrLfLinesAndKeepsOtherBytes) {
  test::ScratchDir dir;
  dir.Write("a", std::string("one\r\ntwo\nthr\ree\r\n\r\n\x1a\x00\xff", 22) + "last");
  DiskFileTable files(dir.path());
  files.OpenRead(1, "a");
  std::vector<std::string> lines;
  while (!files.AtEnd(1)) lines.push_back(files.ReadLine(1));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "thr\ree", "",
                                             std::string("\x1a\x00\xfflast", 7)}));
  EXPECT_EQ(files.LineNumber(1), 5);
  EXPECT_THROW(files.ReadLine(1), RunError);
}

TEST(FileTable, EmptyFileIsAtEndAtOnce) {
  test::ScratchDir dir;
  dir.Write("e", "");
  DiskFileTable files(dir.path());
  files.OpenRead(1, "e");
  EXPECT_TRUE(files.AtEnd(1));
}

TEST(FileTable, WritesCrLfAfterEveryLine) {
  test::ScratchDir dir;
  {
    DiskFileTable files(dir.path());
    files.Create(2, "out");
    files.WriteLine(2, "a b ");
    files.WriteLine(2, "");
    files.WriteLine(2, std::string("\xff\x00", 2));
    files.Close(2);
  }
  EXPECT_EQ(dir.Read("out"), std::string("a b \r\n\r\n\xff\x00\r\n", 12));
}

// A rewritten file holds exactly the text written since, after a Flush and
// after a Close, whether the new text is shorter or longer than the old
// one, also when the old one was still partly in the buffer or larger
// than the buffer.
TEST(FileTable, RewriteLeavesOnlyTheNewText) {
  const std::string huge(600000, 'h');
  struct Case {
    std::vector<std::string> texts;  // written in turn, each anew
    bool close;                      // the last one closed instead of flushed
  } cases[] = {
      {{"a long first text", "short"}, false},
      {{"short", "a longer second text"}, false},
      {{"a long first text", "mid text", "x"}, true},
      {{huge, "after a text larger than the buffer"}, false},
      {{huge, std::string(300000, 's')}, true},
  };
  for (const Case& c : cases) {
    test::ScratchDir dir;
    DiskFileTable files(dir.path());
    files.Create(4, "t");
    for (std::size_t k = 0; k < c.texts.size(); ++k) {
      if (k > 0) files.Rewrite(4);
      files.WriteBytes(4, c.texts[k]);
      const bool last = k + 1 == c.texts.size();
      if (!(last && c.close)) files.Flush(4);
      if (!last) {
        EXPECT_EQ(dir.Read("t"), c.texts[k]);
      }
    }
    if (c.close) files.Close(4);
    EXPECT_EQ(dir.Read("t"), c.texts.back()) << c.texts.size() << " texts";
  }
  // Bytes still buffered when the file is started anew are dropped.
  test::ScratchDir dir;
  DiskFileTable files(dir.path());
  files.Create(4, "t");
  files.WriteBytes(4, "flushed and long");
  files.Flush(4);
  files.WriteBytes(4, " buffered");
  files.Rewrite(4);
  files.WriteBytes(4, "new");
  files.Close(4);
  EXPECT_EQ(dir.Read("t"), "new");
}

// A work file left by an earlier run is written over in place; once
// closed, also after a failure, it holds only what this run wrote.
TEST(FileTable, WorkFileOverAnEarlierOneHoldsOnlyThisRunsBytes) {
  const std::string earlier[] = {"", "old", std::string(400000, 'o')};
  for (const std::string& old : earlier)
    for (bool failed : {false, true}) {
      test::ScratchDir dir;
      if (!old.empty()) dir.Write("w", old);
      DiskFileTable files(dir.path());
      files.CreateWorkFile(3, "w");
      files.WriteLine(3, "new line");
      if (failed) {
        EXPECT_TRUE(files.CloseAllAfterFailure(nullptr));
      } else {
        files.Close(3);
      }
      EXPECT_EQ(dir.Read("w"), "new line\r\n") << old.size() << " bytes before";
    }
}

// Bytes another program adds to a work file written over an earlier one
// are not cut off with the earlier file's tail: its close reports them.
TEST(FileTable, WorkFileChangedByAnotherProgramIsReportedAtItsClose) {
  test::ScratchDir dir;
  dir.Write("w", std::string(1000, 'o'));
  DiskFileTable files(dir.path());
  files.CreateWorkFile(3, "w");
  files.WriteLine(3, "new line");
  {
    std::ofstream other(dir.path() / "w", std::ios::binary | std::ios::app);
    ASSERT_TRUE(other.is_open());
    other << "added by another program";
  }
  try {
    files.Close(3);
    FAIL() << "the change went unreported";
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find("changed by another program"), std::string::npos)
        << e.what();
  }
}

TEST(FileTable, LongLinesSpanTheBuffer) {
  test::ScratchDir dir;
  std::string big(300000, 'x');
  dir.Write("big", big + "\n" + big);
  DiskFileTable files(dir.path());
  files.OpenRead(1, "big");
  EXPECT_EQ(files.ReadLine(1), big);
  EXPECT_EQ(files.ReadLine(1), big);
  EXPECT_TRUE(files.AtEnd(1));
}

// A line that runs over the end of the buffer is read on behind it, or put
// together when it is longer than the buffer: every line must come out as
// the text holds it, at its offset, wherever the buffer ends.
TEST(FileTable, LinesOverTheEndOfTheBufferComeOutWhole) {
  struct Line {
    std::string text;
    std::uint64_t at = 0;
  };
  for (int shift = 0; shift < 7; ++shift) {
    std::string bytes(static_cast<std::size_t>(shift), 'a');
    for (int k = 0; k < 60000; ++k)
      bytes += k % 3 == 0 ? "12 0 34\r\n" : k % 3 == 1 ? "x\r y\n" : "\n";
    bytes += std::string(300000, 'b') + "\r\n";
    for (int k = 0; k < 50000; ++k) bytes += "5 0 6\r\n";
    bytes += "no line end\r";
    // The lines as ReadLine is to give them: split at LF, one CR before it
    // taken off.
    std::vector<Line> want;
    for (std::size_t at = 0; at < bytes.size();) {
      std::size_t lf = bytes.find('\n', at);
      const std::size_t end = lf == std::string::npos ? bytes.size() : lf;
      std::string text = bytes.substr(at, end - at);
      if (!text.empty() && text.back() == '\r') text.pop_back();
      want.push_back({text, at});
      at = end + 1;
    }
    test::ScratchDir dir;
    dir.Write("in", bytes);
    DiskFileTable files(dir.path());
    files.OpenRead(1, "in");
    for (std::size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(std::to_string(shift) + " line " + std::to_string(k));
      ASSERT_FALSE(files.AtEnd(1));
      ASSERT_EQ(files.Tell(1), want[k].at);
      ASSERT_EQ(k % 2 ? std::string(files.ReadLineView(1)) : files.ReadLine(1), want[k].text);
      ASSERT_EQ(files.LineNumber(1), static_cast<long>(k + 1));
    }
    EXPECT_TRUE(files.AtEnd(1));
    // Back to lines read before the buffer moved on.
    for (std::size_t k : {std::size_t{0}, want.size() / 3, want.size() - 2}) {
      files.Seek(1, want[k].at);
      EXPECT_EQ(files.ReadLine(1), want[k].text) << k;
      EXPECT_EQ(files.ReadLine(1), want[k + 1].text) << k;
    }
  }
}

TEST(FileTable, TellSeekAndCopyRange) {
  test::ScratchDir dir;
  std::string text;
  for (int k = 0; k < 20000; ++k) text += "line " + std::to_string(k) + "\r\n";
  dir.Write("in", text);
  DiskFileTable files(dir.path());
  files.OpenRead(3, "in");
  std::uint64_t at100 = 0, at15000 = 0;
  for (int k = 0; k < 20000; ++k) {
    if (k == 100) at100 = files.Tell(3);
    if (k == 15000) at15000 = files.Tell(3);
    files.ReadLine(3);
  }
  files.Seek(3, at15000);
  EXPECT_EQ(files.ReadLine(3), "line 15000");
  files.Seek(3, at100);
  EXPECT_EQ(files.ReadLine(3), "line 100");
  files.Create(4, "out");
  files.CopyRange(4, 3, at100, at15000);
  files.Close(4);
  EXPECT_EQ(dir.Read("out"), text.substr(at100, at15000 - at100));
}

TEST(FileTable, FailuresNameTheFileAndTheCause) {
  test::ScratchDir dir;
  DiskFileTable files(dir.path());
  try {
    files.Create(2, "no/such/folder/out");
    FAIL() << "create in a missing folder succeeded";
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find("no/such/folder/out: cannot create"), std::string::npos)
        << e.what();
  }
  try {
    files.OpenRead(1, "missing");
    FAIL() << "open of a missing file succeeded";
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find("missing: cannot open"), std::string::npos) << e.what();
  }
}

TEST(FileTable, FullDeviceFailsTheWriteOrTheClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  DiskFileTable files("/");
  files.Create(2, "/dev/full");
  auto fill = [&] {
    for (int k = 0; k < 100000; ++k) files.WriteLine(2, "0123456789012345678901234567890");
    files.Close(2);
  };
  try {
    fill();
    FAIL() << "writing to a full device reported no failure";
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

// A work file read back: any range, in a jump or in turn, is what was
// written; a byte changed behind the run's back stops every read that
// takes the chunk holding it, and only those.
TEST(FileTable, WorkFilesReadBackAreCheckedChunkByChunk) {
  test::ScratchDir dir;
  std::string text;
  for (int k = 0; text.size() < 3 * kHashChunk + 1000; ++k) text += "line " + std::to_string(k);
  DiskFileTable files(dir.path());
  files.CreateWorkFile(3, "w");
  files.WriteBytes(3, text);
  files.Close(3);
  files.OpenRead(3, "w");
  const std::uint64_t n = text.size(), k = kHashChunk;
  const std::pair<std::uint64_t, std::uint64_t> ranges[] = {
      {0, n}, {0, 1}, {1, 2}, {k - 1, k + 1}, {k, 2 * k}, {5, 3 * k + 7}, {3 * k, n}, {n - 1, n}, {7, 7}};
  for (const auto& [from, to] : ranges) {
    std::string got = "x";
    files.ReadRange(3, from, to, got);
    EXPECT_EQ(got, "x" + text.substr(from, to - from)) << from << ".." << to;
  }
  files.Seek(3, 2 * k + 3);
  EXPECT_EQ(files.ReadLine(3), text.substr(2 * k + 3));
  files.Close(3);

  // One byte of the second chunk changed, keeping the size and the time.
  const auto path = dir.path() / "w";
  std::string changed = text;
  changed[k + 10] = static_cast<char>(changed[k + 10] ^ 0x20);
  test::KeepingFileTime(path, [&] { dir.Write("w", changed); });
  files.OpenRead(3, "w");
  std::string got;
  files.ReadRange(3, 0, k, got);
  files.ReadRange(3, 2 * k, n, got);
  EXPECT_EQ(got, text.substr(0, k) + text.substr(2 * k));
  for (const auto& [from, to] : {std::pair<std::uint64_t, std::uint64_t>{k + 10, k + 11}, {0, n}, {k - 1, k + 1}}) {
    try {
      files.ReadRange(3, from, to, got);
      ADD_FAILURE() << "no error for " << from << ".." << to;
    } catch (const RunError& e) {
      EXPECT_EQ(std::string(e.what()),
                "w: changed by another program since this run wrote it: its bytes differ from those written");
    }
  }
  files.Seek(3, 0);
  EXPECT_THROW(files.ReadLine(3), RunError);
  files.CloseAllAfterFailure(nullptr);

  // A change in a part the run never reads is found when the file is closed.
  files.OpenRead(3, "w");
  got.clear();
  files.ReadRange(3, 0, 100, got);
  EXPECT_THROW(files.Close(3), RunError);
}

// Pieces of every size around half the buffer (256 KiB), the size from
// which a piece goes to the file straight through, into an empty buffer
// and behind bytes waiting in it: the file holds them in order, its hashes
// match what reading it back finds, and after a rewrite only the new text
// is there.
TEST(FileTable, PiecesAroundHalfTheBufferAreWrittenInOrder) {
  constexpr std::size_t kHalf = std::size_t{1} << 17;
  const std::size_t sizes[] = {kHalf,     10,        kHalf - 1, kHalf + 1,     3,
                               2 * kHalf, kHalf + 5, 7,         2 * kHalf + 9, kHalf};
  test::ScratchDir dir;
  DiskFileTable files(dir.path());
  std::string text;
  files.CreateWorkFile(3, "w");
  for (std::size_t k = 0; k < std::size(sizes); ++k) {
    std::string piece(sizes[k], static_cast<char>('a' + k));
    for (std::size_t i = 0; i < piece.size(); i += 997) piece[i] = static_cast<char>('0' + i % 10);
    files.WriteBytes(3, piece);
    text += piece;
    EXPECT_EQ(files.Written(3), text.size()) << k;
  }
  files.Close(3);
  EXPECT_TRUE(dir.Read("w") == text);
  files.OpenRead(3, "w");
  std::string got;
  files.ReadRange(3, 0, text.size(), got);
  EXPECT_TRUE(got == text);
  files.Close(3);

  // Written anew, text by text, as the split cells are.
  files.CreateWorkFile(4, "v", false);
  for (const std::size_t size : {kHalf + 3, kHalf - 3, 2 * kHalf + 1}) {
    files.Rewrite(4, false);
    const std::string t(size, 'x');
    files.WriteBytes(4, t);
    files.WriteBytes(4, "end");
    files.Flush(4);
    EXPECT_TRUE(dir.Read("v") == t + "end") << size;
  }
  files.Close(4);
}

// A work file written as one never read back is refused when it is opened
// for reading: it has no hashes to check it by.
TEST(FileTable, AWorkFileWrittenNotToBeReadBackIsRefused) {
  test::ScratchDir dir;
  DiskFileTable files(dir.path());
  files.CreateWorkFile(4, "held", false);
  files.WriteLine(4, "text kept in memory");
  files.Close(4);
  std::string err;
  EXPECT_FALSE(files.TryOpenRead(4, "held", &err));
  EXPECT_NE(err.find("without the hashes"), std::string::npos) << err;
  files.CreateWorkFile(4, "held");
  files.WriteLine(4, "text to read back");
  files.Close(4);
  files.OpenRead(4, "held");
  EXPECT_EQ(files.ReadLine(4), "text to read back");
}

}  // namespace
}  // namespace kav
