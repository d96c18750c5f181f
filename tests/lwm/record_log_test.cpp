// Record logs: what a log does later is what its sink would have done at once.
#include "lwm/record_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/state.h"
#include "lwm/cells.h"
#include "lwm/temp_index.h"
#include "lwm/templates.h"
#include "platform/memory_files.h"
#include "test_support.h"

namespace kav {
namespace {

struct LogFixture : test::StateFixture {
  LogFixture() {
    files.Create(kRecordsFile, "TEMP.TMP");
    s.io.tpl.TplRule = "; rule";
  }
  std::string Temp() {
    files.Close(kRecordsFile);
    return dir.Read("TEMP.TMP");
  }
  std::vector<std::pair<int, int>> Cells() {
    std::vector<std::pair<int, int>> c;
    for (int j = 1; j <= s.io.book.CellCount; ++j)
      c.emplace_back(s.io.book.CellX[j], s.io.book.CellY[j]);
    return c;
  }
};

// One step of writing records: a cell switch or a line.
struct Step {
  enum Kind { kCell, kStartCell, kLine } kind;
  float x = 0, y = 0;
};

void Do(RecordSink& sink, const Step& st, int k) {
  switch (st.kind) {
    case Step::kCell:
      sink.Cell(st.x, st.y);
      break;
    case Step::kStartCell:
      sink.StartCell(st.x, st.y);
      break;
    case Step::kLine: {
      sink.PlainText().append("line " + std::to_string(k) + "\r\n");
      sink.PlainWritten();
      break;
    }
  }
}

TEST(RecordLog, RepeatedCellSwitchesWriteWhatTheSinkWritesAtOnce) {
  // Switches to the cell the log is in are left out of a log; each log
  // taken or cleared starts without knowing its cell, since the logs done
  // between them may switch it.
  using S = Step;
  const std::vector<std::vector<Step>> pieces = {
      {{S::kStartCell, 3, 4},
       {S::kLine},
       {S::kCell, 3, 4},
       {S::kLine},
       {S::kCell, 3, 4},
       {S::kCell, 5, 4},
       {S::kLine},
       {S::kCell, 5, 4},
       {S::kCell, 3, 4},
       {S::kLine}},
      {{S::kCell, 5, 4}, {S::kLine}},
      {{S::kCell, 3, 4}, {S::kLine}, {S::kStartCell, 3, 4}, {S::kCell, 3, 4}, {S::kLine}},
      {{S::kCell, 5, 4}, {S::kCell, 3, 5}, {S::kLine}, {S::kCell, 3, 5}, {S::kCell, 5, 4}},
      {{S::kCell, 3, 5}, {S::kLine}, {S::kCell, 3, 5}, {S::kLine}},
  };
  LogFixture direct;
  int k = 0;
  for (const auto& piece : pieces)
    for (const Step& st : piece) Do(direct.s.Direct(), st, k++);
  EndCell(direct.s.out, direct.s.io.book, direct.s.io.tpl);

  // Taken in turns from two logs, the way the finishers hand on their
  // pieces, and the last one done straight from its log after a Clear of
  // what it held before. A log that went on knowing its cell would leave
  // out the first switch of the third and of the last piece.
  LogFixture logged;
  RecordLog a, b;
  std::vector<RecordLog> taken;
  k = 0;
  for (std::size_t p = 0; p + 1 < pieces.size(); ++p) {
    RecordLog& log = p % 2 == 0 ? a : b;
    for (const Step& st : pieces[p]) Do(log, st, k++);
    taken.push_back(log.TakeRecords());
  }
  for (const RecordLog& piece : taken) piece.Apply(logged.s.Direct());
  a.Cell(3, 5);
  a.Clear();
  for (const Step& st : pieces.back()) Do(a, st, k++);
  a.Apply(logged.s.Direct());
  EndCell(logged.s.out, logged.s.io.book, logged.s.io.tpl);

  EXPECT_EQ(logged.Cells(), direct.Cells());
  EXPECT_EQ(logged.Temp(), direct.Temp());
  ASSERT_TRUE(logged.s.io.book.TempMarks);
  EXPECT_TRUE(logged.s.io.book.TempMarks->complete);
  EXPECT_TRUE(logged.s.io.book.TempMarks->regular);
}

// A file table that notes the pieces each write of TEMP.TMP hands its
// buffer: a line and its line end are two, as a buffer that has no room
// for both takes them.
class PieceTable : public MemoryFileTable {
 public:
  void WriteLine(int n, std::string_view line) override {
    if (n == kRecordsFile) {
      if (!line.empty()) pieces.push_back(line.size());
      pieces.push_back(2);
    }
    MemoryFileTable::WriteLine(n, line);
  }
  void WriteBytes(int n, std::string_view bytes) override {
    if (n == kRecordsFile && !bytes.empty()) pieces.push_back(bytes.size());
    MemoryFileTable::WriteBytes(n, bytes);
  }
  std::vector<std::size_t> pieces;
};

// Where a buffered file is written out, and so where a full disk stops the
// run, depends on the pieces it is given: a log must give TEMP.TMP the
// pieces its sink gives it at once, also where it leaves out a switch.
TEST(RecordLog, GivesTheFileThePiecesTheSinkGivesIt) {
  auto write = [](RecordSink& sink) {
    for (int k = 0; k < 4; ++k) {
      sink.Cell(3, 4);
      sink.Line("", TempLine::kPlain);
      sink.DrawLine("        LWMDataAreaDrawPolygons  1, 3, 1,  7,  9", 7, 9);
      sink.Line("; water", TempLine::kKind);
      sink.PlainText().append("         LWMPoly2  3, 0, 0, -9999, 0\r\n\r\n");
      sink.PlainWritten();
    }
  };
  std::vector<std::size_t> pieces[2];
  for (const bool logged : {false, true}) {
    test::ScriptConsole con;
    PieceTable files;
    State s(con, files);
    SetStartingValues(s.grid, s.io.book);
    InitTemplates(s.io.tpl);
    files.Create(kRecordsFile, "TEMP.TMP");
    RecordLog log;
    write(logged ? static_cast<RecordSink&>(log) : s.Direct());
    if (logged) log.Apply(s.Direct());
    pieces[logged] = files.pieces;
  }
  EXPECT_EQ(pieces[1], pieces[0]);
  EXPECT_GT(pieces[0].size(), 16u);
}

}  // namespace
}  // namespace kav
