// Record logs: what a log does later is what its sink would have done at once.
#include "lwm/record_log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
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
    s.io.RecordTally = &tally;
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
  std::atomic<long> tally{0};
};

// One step of writing records: a cell switch, lines of TEMP.TMP of each
// kind, or text on the console.
struct Step {
  enum Kind { kCell, kStartCell, kPlain, kDraw, kLine, kPrint, kDiagnostic } kind;
  float x = 0, y = 0;
  const char* text = "";
  TempLine line_kind = TempLine::kNone;
};

void Do(RecordSink& sink, const Step& st, int k) {
  switch (st.kind) {
    case Step::kCell:
      sink.Cell(st.x, st.y);
      break;
    case Step::kStartCell:
      sink.StartCell(st.x, st.y);
      break;
    case Step::kPlain:
      sink.PlainText().append("line " + std::to_string(k) + "\r\n\r\n");
      sink.PlainWritten();
      break;
    case Step::kDraw:
      sink.DrawLine(st.text, st.x, st.y);
      break;
    case Step::kLine:
      sink.Line(st.text, st.line_kind);
      break;
    case Step::kPrint:
      sink.Print(st.text);
      break;
    case Step::kDiagnostic:
      sink.Diagnostic(st.text);
      break;
  }
}

void ExpectSameNotes(const TempIndex& logged, const TempIndex& direct) {
  EXPECT_EQ(logged.bytes, direct.bytes);
  EXPECT_EQ(logged.complete, direct.complete);
  EXPECT_EQ(logged.regular, direct.regular);
  EXPECT_EQ(logged.draws_noted, direct.draws_noted);
  ASSERT_EQ(logged.draws.size(), direct.draws.size());
  for (std::size_t k = 0; k < logged.draws.size(); ++k) {
    EXPECT_EQ(logged.draws[k].At(), direct.draws[k].At()) << k;
    EXPECT_EQ(logged.draws[k].Column(), direct.draws[k].Column()) << k;
    EXPECT_EQ(logged.draws[k].Row(), direct.draws[k].Row()) << k;
  }
}

// The pieces are taken in turns from two logs, the way the finishers hand
// on theirs, and the last one is done straight from its log after a Clear
// of what it held before. A log that went on knowing its cell would leave
// out the first switch of the third and of the last piece.
void ExpectLoggedAsDirect(const std::vector<std::vector<Step>>& pieces) {
  LogFixture direct;
  int k = 0;
  for (const auto& piece : pieces)
    for (const Step& st : piece) Do(direct.s.Direct(), st, k++);
  EndCell(direct.s.out, direct.s.io.book, direct.s.io.tpl);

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
  EXPECT_EQ(logged.con.out, direct.con.out);
  EXPECT_EQ(logged.con.diagnostics, direct.con.diagnostics);
  EXPECT_EQ(logged.tally.load(), direct.tally.load());
  ASSERT_TRUE(logged.s.io.book.TempMarks);
  ASSERT_TRUE(direct.s.io.book.TempMarks);
  ExpectSameNotes(*logged.s.io.book.TempMarks, *direct.s.io.book.TempMarks);
}

// Switches to the cell the log is in are left out of a log; each log taken
// or cleared starts without knowing its cell, since the logs done between
// them may switch it.
TEST(RecordLog, RepeatedCellSwitchesWriteWhatTheSinkWritesAtOnce) {
  using S = Step;
  ExpectLoggedAsDirect({
      {{S::kStartCell, 3, 4},
       {S::kPlain},
       {S::kCell, 3, 4},
       {S::kPlain},
       {S::kCell, 3, 4},
       {S::kCell, 5, 4},
       {S::kPlain},
       {S::kCell, 5, 4},
       {S::kCell, 3, 4},
       {S::kPlain}},
      {{S::kCell, 5, 4}, {S::kPlain}},
      {{S::kCell, 3, 4}, {S::kPlain}, {S::kStartCell, 3, 4}, {S::kCell, 3, 4}, {S::kPlain}},
      {{S::kCell, 5, 4}, {S::kCell, 3, 5}, {S::kPlain}, {S::kCell, 3, 5}, {S::kCell, 5, 4}},
      {{S::kCell, 3, 5}, {S::kPlain}, {S::kCell, 3, 5}, {S::kPlain}},
  });
}

// The lines between two other events are written at once and noted one by
// one afterwards: the notes must be those of each line written in turn,
// records and their draw lines, a draw line whose area cannot be noted, and
// lines that leave the file irregular or the notes incomplete.
TEST(RecordLog, LinesWrittenTogetherAreNotedAsEachAlone) {
  using S = Step;
  const char* draw = "        LWMDataAreaDrawPolygons  1, 3, 1,  7,  9";
  const Step record[] = {{S::kPlain},
                         {S::kDraw, 7, 9, draw},
                         {S::kLine, 0, 0, "; water", TempLine::kKind},
                         {S::kPlain}};
  std::vector<Step> records;
  for (int k = 0; k < 3; ++k) records.insert(records.end(), std::begin(record), std::end(record));
  std::vector<Step> mixed = records;
  mixed.push_back({S::kPrint, 0, 0, "printed\n"});
  mixed.insert(mixed.end(), std::begin(record), std::end(record));
  mixed.push_back({S::kDiagnostic, 0, 0, "warned"});
  mixed.push_back({S::kLine, 0, 0, "         LWMPoly2  3, 0, 0, Seventeen, 0", TempLine::kNone});
  mixed.push_back({S::kLine, 0, 0, draw, TempLine::kDraw});
  mixed.push_back({S::kLine, 0, 0, "; kind", TempLine::kKind});
  mixed.push_back({S::kDraw, 1000, 9, "        LWMDataAreaDrawPolygons  1, 3, 1,  1000,  9"});
  mixed.push_back({S::kLine, 0, 0, "; kind", TempLine::kKind});
  std::vector<Step> irregular = records;
  irregular.push_back({S::kLine, 0, 0, "; a datamark here", TempLine::kNone});
  irregular.insert(irregular.end(), std::begin(record), std::end(record));
  std::vector<Step> incomplete = records;
  incomplete.push_back({S::kLine, 0, 0, "two\nlines", TempLine::kNone});
  incomplete.insert(incomplete.end(), std::begin(record), std::end(record));
  const std::vector<Step> start = {{S::kStartCell, 3, 4}};
  for (const auto* steps : {&mixed, &irregular, &incomplete}) {
    SCOPED_TRACE(steps == &mixed ? "mixed" : steps == &irregular ? "irregular" : "incomplete");
    ExpectLoggedAsDirect({start, *steps, records, *steps, records});
  }
}

}  // namespace
}  // namespace kav
