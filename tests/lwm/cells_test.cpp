// Cell blocks in TEMP.TMP, the list of distinct cells and the cell index.
#include "lwm/cells.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "assembly/sort.h"
#include "lwm/number_text.h"
#include "test_support.h"

namespace kav {
namespace {

using Lines = std::vector<std::string>;
using Cells = std::vector<std::pair<int, int>>;
const std::string R = "; " + std::string(105, '-');

// Runs the cell procedures on a state whose records file is open. Enter leaves the last cell open,
// so a test that compares the whole of TEMP.TMP calls EndCell itself before Temp.
struct CellFixture : test::StateFixture {
  CellFixture() { files.Create(kRecordsFile, "TEMP.TMP"); }
  // A change of cell as the outline procedures make it.
  void Enter(int x, int y) {
    s.place.XCell = static_cast<float>(x);
    s.place.YCell = static_cast<float>(y);
    // XCelOld of -1 means no cell is open yet, so the first Enter closes nothing. The old cell is
    // closed before the new one starts and before the book takes the new position, because the
    // closing label must name the old cell.
    if (s.io.book.XCelOld != -1) EndCell(s.out, s.io.book, s.io.tpl);
    StartCellAt(s.out, s.io.book, s.place.XCell, s.place.YCell);
    s.io.book.XCelOld = s.place.XCell;
    s.io.book.YCelOld = s.place.YCell;
  }
  Cells List() {
    Cells c;
    for (int j = 1; j <= s.io.book.CellCount; ++j)
      c.emplace_back(s.io.book.CellX[j], s.io.book.CellY[j]);
    return c;
  }
  Lines Temp() {
    // Closed first so that the lines written so far can be read back from disk.
    files.Close(kRecordsFile);
    return test::CrLfLines(dir.Read("TEMP.TMP"));
  }
  Lines Index() {
    files.Create(kOutputFile, "OUTPUT.ASM");
    WriteIndex(s.io.files, s.io.tpl, s.io.book);
    files.Close(kOutputFile);
    return test::CrLfLines(dir.Read("OUTPUT.ASM"));
  }
};

TEST(CellBlocks, OutlineThatComesBackOpensASecondBlock) {
  CellFixture f;
  f.Enter(23, 208);
  f.Enter(24, 208);
  f.Enter(23, 208);
  EndCell(f.s.out, f.s.io.book, f.s.io.tpl);
  EXPECT_EQ(f.s.io.book.CellCount, 2);
  EXPECT_EQ(f.List(), (Cells{{23, 208}, {24, 208}}));
  const std::string c23 = "Cellv_23_208    EQU  LWMCellID 0, 0, 3,  23,  208";
  const std::string c24 = "Cellv_24_208    EQU  LWMCellID 0, 0, 3,  24,  208";
  // The datamark number is the cell count when a block closes: 1, then 2, and still 2 after the
  // return to 23, 208, which adds no cell to the list.
  EXPECT_EQ(f.Temp(), (Lines{"", "VTPStartCellID 0,  23,  208", "    datamark_v1  label word", R, c23,
                             "", "VTPStartCellID 0,  24,  208", "    datamark_v2  label word", R, c24,
                             "", "VTPStartCellID 0,  23,  208", "    datamark_v2  label word", R, c23}));
}

// The closing lines are put together from the number texts in place;
// they must read as the number texts of their values, trimmed for the
// label and the datamark number.
TEST(CellBlocks, ClosingLinesHoldTheNumberTextsOfTheirValues) {
  for (const float x : {0.0f, -0.0f, 1.0f, -1.0f, 9.0f, -10.0f, 255.0f, 999.0f, -768.0f, 1000.0f,
                        32767.0f, -32768.0f, 0.5f}) {
    // Gives y the other sign and, for odd x, a half: 999 gives -499.5.
    const float y = -x / 2;
    EXPECT_EQ(CellEquLine(x, y), "Cellv_" + TrimmedNumberText(x) + "_" + TrimmedNumberText(y) +
                                     "    EQU  LWMCellID 0, 0, 3, " + NumberText(x) + ", " +
                                     NumberText(y))
        << x;
  }
  for (const int n : {0, 1, 9, 10, 999, 1000, 65535, -1})
    EXPECT_EQ(DatamarkLine(n),
              "    datamark_v" + TrimmedNumberText(static_cast<float>(n)) + "  label word")
        << n;
}

TEST(CellBlocks, RunWithoutOutlineClosesCellMinusOne) {
  CellFixture f;
  // No Enter came before, so the book still holds its starting position of -1, -1 and the block
  // has no start line.
  EndCell(f.s.out, f.s.io.book, f.s.io.tpl);
  EXPECT_EQ(f.Temp(), (Lines{"    datamark_v0  label word", R,
                             "Cellv_-1_-1    EQU  LWMCellID 0, 0, 3, -1, -1"}));
  EXPECT_EQ(f.s.io.book.CellCount, 0);
}

TEST(CellBlocks, CellZeroZeroIsACellLikeAnyOther) {
  CellFixture f;
  f.Enter(0, 0);
  f.Enter(0, 1);
  f.Enter(0, 0);
  EXPECT_EQ(f.List(), (Cells{{0, 0}, {0, 1}}));
  EXPECT_EQ(f.Temp()[1], "VTPStartCellID 0,  0,  0");
}

TEST(CellBlocks, ListKeepsFirstAppearanceBeyondAThousandCells) {
  // Cells drawn at random with many returns; the list must be what a walk
  // over the earlier entries gives.
  CellFixture f;
  std::mt19937 rng(7);
  Cells expected;
  for (int k = 0; k < 6000; ++k) {
    // 61 by 31 values allow 1891 cells, so at least 4109 of the 6000 draws return to a known one.
    const int x = std::uniform_int_distribution<int>(0, 60)(rng);
    const int y = std::uniform_int_distribution<int>(0, 30)(rng);
    bool known = false;
    for (auto& c : expected) known = known || (c.first == x && c.second == y);
    if (!known) expected.emplace_back(x, y);
    f.Enter(x, y);
  }
  // Without more than a thousand distinct cells the comparison below would not reach the list
  // length this test is about.
  ASSERT_GT(expected.size(), 1100u);
  EXPECT_EQ(f.List(), expected);
  EXPECT_EQ(f.s.io.book.CellCount, static_cast<int>(expected.size()));
}

TEST(CellBlocks, CellsAreStillFoundAfterTheListWasSorted) {
  CellFixture f;
  f.Enter(5, 9);
  f.Enter(3, 2);
  f.Enter(7, 1);
  // Sorting moves the entries, here into the order of y: 7,1 then 3,2 then 5,9. The later Enter
  // calls must find the moved cells, and the new 8,8 goes to the end, not to its sorted place.
  SortCells(f.s.io.book, f.s.assembly);
  f.Enter(5, 9);
  f.Enter(3, 2);
  f.Enter(8, 8);
  EXPECT_EQ(f.List(), (Cells{{7, 1}, {3, 2}, {5, 9}, {8, 8}}));
}

TEST(CellIndex, OneEntryPerCellNamingItsTwoDatamarks) {
  CellFixture f;
  f.Enter(23, 208);
  f.Enter(24, 208);
  f.Enter(-1, 509);
  // Entry k, counted from 1, names datamarks k-1 and k, so the third cell gets v2 and v3. The last
  // cell is still open here; its entry comes from the list in the book.
  EXPECT_EQ(f.Index(),
            (Lines{"", R, "    LWMIndexStart   label   word", "  LWMIndexHeader  3, LWMIndexData",
                   "    LWMIndexData    label   word",
                   "    LWMIndexEntry Cellv_23_208, LWMStart, datamark_v0, datamark_v1",
                   "    LWMIndexEntry Cellv_24_208, LWMStart, datamark_v1, datamark_v2",
                   "    LWMIndexEntry Cellv_-1_509, LWMStart, datamark_v2, datamark_v3", "", R, ""}));
}

TEST(CellIndex, EmptyListGivesHeaderWithoutEntries) {
  CellFixture f;
  EXPECT_EQ(f.Index(), (Lines{"", R, "    LWMIndexStart   label   word",
                              "  LWMIndexHeader  0, LWMIndexData",
                              "    LWMIndexData    label   word", "", R, ""}));
}

TEST(CellLines, DatamarkAndCellvForms) {
  EXPECT_EQ(DatamarkLine(3), "    datamark_v3  label word");
  EXPECT_EQ(DatamarkLine(1100), "    datamark_v1100  label word");
  // A positive number has a blank where a negative one has its minus, hence two blanks before 23
  // and one before -1. The label takes the trimmed form.
  EXPECT_EQ(CellEquLine(23, 208), "Cellv_23_208    EQU  LWMCellID 0, 0, 3,  23,  208");
  EXPECT_EQ(CellEquLine(-1, -1), "Cellv_-1_-1    EQU  LWMCellID 0, 0, 3, -1, -1");
}

}  // namespace
}  // namespace kav
