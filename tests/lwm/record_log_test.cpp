// Record logs: what a log does later is what its sink would have done at once.
#include "lwm/record_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lwm/cells.h"
#include "lwm/temp_index.h"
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

}  // namespace
}  // namespace kav
