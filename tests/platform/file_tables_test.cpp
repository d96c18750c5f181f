// The two file tables, on disk and in memory, read and write by the same
// rules and fail with the same texts: every case here runs against both.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory_files.h"
#include "platform/run_error.h"
#include "platform/table_kinds.h"
#include "test_support.h"

namespace kav {
namespace {

// The parameter supplies the functions that make a table, put a file in place and fetch its text,
// so a test body does not need to know which table it runs against.
class BothTables : public ::testing::TestWithParam<test::TableKind> {
 protected:
  BothTables() : files_(GetParam().make(dir_)) {}
  void Put(const std::string& name, const std::string& bytes) { GetParam().put(dir_, *files_, name, bytes); }
  std::string Text(const std::string& name) { return GetParam().text(dir_, *files_, name); }
  // The message of the RunError that op throws, or what went wrong instead.
  static std::string Failure(const std::function<void()>& op) { return test::RunErrorOf(op); }

  // Declared before files_, which is built from it and so is also destroyed first.
  test::ScratchDir dir_;
  std::unique_ptr<FileTable> files_;
};

std::string Numbered(int lines) {
  std::string text;
  for (int k = 0; k < lines; ++k) text += "line " + std::to_string(k) + (k % 3 ? "\r\n" : "\n");
  return text;
}

// The lines that Numbered writes, without their ends.
std::vector<std::string> NumberedLines(int lines) {
  std::vector<std::string> out;
  for (int k = 0; k < lines; ++k) out.push_back("line " + std::to_string(k));
  return out;
}

TEST_P(BothTables, ReadLinesUpToLfDroppingTheCrBeforeIt) {
  const std::string huge(600000, 'h');
  struct Case {
    const char* what;
    // Texts with a zero byte inside are given an explicit length, such as 22, because a string
    // built from the bare literal would stop at that byte.
    std::string bytes;
    std::vector<std::string> lines;
    // Whether the last line read was ended by an LF. An empty file gives false.
    bool last_lf;
  } cases[] = {
      {"LF and CR LF ends, every other byte as it is",
       std::string("one\r\ntwo\nthr\ree\r\n\r\n\x1a\x00\xff", 22) + "last",
       {"one", "two", "thr\ree", "", std::string("\x1a\x00\xfflast", 7)},
       false},
      {"an empty file", "", {}, false},
      {"a last LF ends the last line", "a\n", {"a"}, true},
      {"a CR at the end of the file", "a\r", {"a"}, false},
      {"only the CR right before the end goes", "a\r\r\n\r", {"a\r", ""}, false},
      {"a CR alone ends no line", "a\rb\rc\n", {"a\rb\rc"}, true},
      {"a line longer than a read", huge + "\r\nnext", {huge, "next"}, false},
      {"lines across the reads", Numbered(40000), NumberedLines(40000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("in", c.bytes);
    // Read whole, read without a copy, and split by the reader itself.
    files_->OpenRead(1, "in");
    std::vector<std::string> lines;
    while (!files_->AtEnd(1)) lines.push_back(files_->ReadLine(1));
    EXPECT_EQ(lines, c.lines);
    // Counts the lines read so far, including a last one without LF, and is 0 for an empty file.
    EXPECT_EQ(files_->LineNumber(1), static_cast<long>(c.lines.size()));
    EXPECT_EQ(files_->LastLineHadLf(1), c.last_lf);
    // Tried after the other checks, since it asks for a line that is not there. The message gives
    // the number of lines that were read.
    EXPECT_EQ(Failure([&] { files_->ReadLine(1); }),
              "in: read past the end of the file after line " + std::to_string(c.lines.size()));

    // Opening the same number again goes back to the first byte.
    files_->OpenRead(1, "in");
    // Each view is stored as a string of its own, so the comparison does not depend on how long a
    // view stays valid.
    lines.clear();
    while (!files_->AtEnd(1)) lines.emplace_back(files_->ReadLineView(1));
    EXPECT_EQ(lines, c.lines);

    files_->OpenRead(1, "in");
    std::string bytes;
    // An empty piece marks the end of the file. Each piece has to be consumed before the next
    // call, or the loop would not move on. Joined together, the pieces must give the raw bytes
    // with every CR and LF.
    for (std::string_view piece; !(piece = files_->Buffered(1)).empty();) {
      bytes.append(piece);
      files_->Consume(1, piece.size(), 0);
    }
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_TRUE(files_->AtEnd(1));
    files_->Close(1);
  }
}

TEST_P(BothTables, WriteCrLfAfterEveryLineAndBytesAsTheyAre) {
  const std::string huge(400000, 'w');
  // The text that goes with kRewrite and kFlush is not used.
  enum Op { kLine, kBytes, kRewrite, kFlush };
  struct Case {
    const char* what;
    std::vector<std::pair<Op, std::string>> ops;
    std::string expected;
    std::string earlier;  // a work file over this one, when set
  } cases[] = {
      {"every line gets CR LF",
       {{kLine, "a b "}, {kLine, ""}, {kLine, std::string("\xff\x00", 2)}},
       std::string("a b \r\n\r\n\xff\x00\r\n", 12), ""},
      {"bytes get nothing", {{kBytes, "x\ny"}, {kBytes, ""}, {kLine, "z"}}, "x\nyz\r\n", ""},
      {"a line keeps the CR and LF inside it", {{kLine, "a\rb\nc"}}, "a\rb\nc\r\n", ""},
      {"a line larger than the buffer", {{kBytes, "<"}, {kLine, huge}}, "<" + huge + "\r\n", ""},
      {"what comes after a rewrite, only",
       {{kLine, "a long first text"}, {kFlush, ""}, {kLine, "buffered"}, {kRewrite, ""}, {kLine, "new"}},
       "new\r\n", ""},
      {"a work file over a longer one", {{kLine, "new"}}, "new\r\n", "an earlier and longer text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With an earlier text in place, the work file is opened over a longer one. The expected bytes
    // then show that nothing of the old tail remains.
    if (!c.earlier.empty()) {
      Put("out", c.earlier);
      files_->CreateWorkFile(2, "out");
    } else {
      files_->Create(2, "out");
    }
    for (const auto& [op, text] : c.ops) {
      if (op == kLine) files_->WriteLine(2, text);
      if (op == kBytes) files_->WriteBytes(2, text);
      if (op == kRewrite) files_->Rewrite(2);
      if (op == kFlush) files_->Flush(2);
    }
    // Asked before the flush, so bytes still in the buffer have to be counted. A rewrite starts
    // the count again: that case ends with 5, the length of "new" and its CR LF.
    EXPECT_EQ(files_->Written(2), c.expected.size());
    files_->Flush(2);
    // Flushed bytes can be read while the file is still open, and the close below must add nothing
    // to them.
    EXPECT_EQ(Text("out"), c.expected) << "after the flush";
    files_->Close(2);
    EXPECT_EQ(Text("out"), c.expected) << "after the close";
  }
}

TEST_P(BothTables, PositionsJumpsAndRangesAreBytesOfTheFile) {
  const std::string text = Numbered(20000);
  Put("in", text);
  files_->OpenRead(3, "in");
  std::uint64_t at100 = 0, at15000 = 0;
  for (int k = 0; k < 20000; ++k) {
    if (k == 100) at100 = files_->Tell(3);
    if (k == 15000) at15000 = files_->Tell(3);
    files_->ReadLine(3);
  }
  files_->Seek(3, at15000);
  EXPECT_EQ(files_->ReadLine(3), "line 15000");
  std::string range = "kept ";
  files_->ReadRange(3, at100, at100 + 8, range);
  EXPECT_EQ(range, "kept line 100");
  EXPECT_EQ(files_->ReadLine(3), "line 15001") << "a range read moves no position";
  files_->Seek(3, at100);
  EXPECT_EQ(files_->ReadLine(3), "line 100");
  files_->Create(4, "out");
  files_->CopyRange(4, 3, at100, at15000);
  files_->Close(4);
  EXPECT_EQ(Text("out"), text.substr(at100, at15000 - at100));
}

TEST_P(BothTables, FailuresNameTheFileAndTheCause) {
  // Five bytes in two lines, the second without LF. The ranges below that end at 9 therefore run
  // past the end.
  Put("in", "a\nabc");
  // The system's text for a bad descriptor. The table in memory must report a wrong direction of
  // access with the same words as the one on disk.
  const std::string bad_descriptor = ErrorText(EBADF);
  struct Case {
    std::function<void(FileTable&)> op;
    std::string message;
  } cases[] = {
      {[](FileTable& f) { f.OpenRead(1, "missing"); },
       "missing: cannot open for reading: " + ErrorText(ENOENT)},
      {[](FileTable& f) { f.ReadLine(7); }, "file number 7 is not open"},
      {[](FileTable& f) { f.WriteBytes(7, "x"); }, "file number 7 is not open"},
      {[](FileTable& f) {
         f.OpenRead(1, "in");
         f.WriteLine(1, "x");
       },
       "in: cannot write: " + bad_descriptor},
      {[](FileTable& f) {
         f.OpenRead(1, "in");
         f.Flush(1);
       },
       "in: cannot write: " + bad_descriptor},
      {[](FileTable& f) {
         // Even an empty range is refused on a file that was opened for writing.
         f.Create(2, "out");
         std::string s;
         f.ReadRange(2, 0, 0, s);
       },
       "out: cannot read: " + bad_descriptor},
      {[](FileTable& f) {
         // The third read fails: the file has two lines, the unended "abc" being the second.
         f.OpenRead(1, "in");
         f.ReadLine(1);
         f.ReadLine(1);
         f.ReadLine(1);
       },
       "in: read past the end of the file after line 2"},
      {[](FileTable& f) {
         f.OpenRead(1, "in");
         std::string s;
         f.ReadRange(1, 1, 9, s);
       },
       "in: file ended before the expected data: unknown error"},
      {[](FileTable& f) {
         f.OpenRead(1, "in");
         f.Create(2, "out");
         f.CopyRange(2, 1, 3, 9);
       },
       "in: file ended before the expected data: unknown error"},
      {[](FileTable& f) {
         // The false makes a work file without hashes. Writing and closing it succeed, and only
         // opening it again for reading is refused.
         f.CreateWorkFile(4, "held", false);
         f.WriteLine(4, "kept in memory");
         f.Close(4);
         f.OpenRead(4, "held");
       },
       "held: cannot open for reading: written by this run without the hashes that reading it "
       "back needs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Failure([&] { c.op(*files_); }), c.message);
    // An operation that throws leaves its files open. Closing them lets the next case use the
    // numbers 1 and 2 afresh.
    files_->CloseAll();
  }
}

// The name of each kind becomes part of the test name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(FileTables, BothTables, ::testing::Values(test::kOnDisk, test::kInMemory),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kav
