// Indexing a cell held in memory: the areas of its records, found from its
// draw lines, whatever the text around them.
#include "assembly/split_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kav {
namespace {

// A draw line that ends the text without its line end is the last one; the
// search for the next one starts from nowhere and ends there, never again
// at the first.
TEST(SplitCell, DrawLinesAreFoundUpToTheEndOfTheText) {
  const std::string draw = "        LWMDataAreaDrawPolygons  1, 3, 1,  ";
  struct Case {
    const char* name;
    std::string blocks;
    std::vector<std::int16_t> columns;
  };
  const Case cases[] = {
      {"two records", "\r\n" + draw + "3,  28\r\n1,2\r\n\r\n" + draw + "4,  28\r\n1,2\r\n", {3, 4}},
      {"the last draw line without its line end", "\r\n" + draw + "3,  28\r\n\r\n" + draw + "5,  28",
       {3, 5}},
      {"no draw line", "\r\nnothing\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitCell cell;
    cell.text = c.blocks + "Cellv EQU 1\r\n";
    IndexHeldCell(cell, c.blocks.size());
    EXPECT_EQ(cell.area_x, c.columns);
  }
}

// Draw lines noted while TEMP.TMP was written are taken as they are, without
// reading the lines again, once each stands where it was noted; a note that
// does not leaves the cell to the search.
TEST(SplitCell, NotedDrawLinesAreTakenWhereTheyHold) {
  const std::string draw = "        LWMDataAreaDrawPolygons  1, 3, 1,  ";
  const std::string first = "\r\n" + draw + "3,  28\r\n; kind\r\n1,2\r\n";
  const std::string blocks = first + "\r\n" + draw + "4,  29\r\n; kind\r\n";
  const std::size_t second = first.size() + 2;
  using Draws = std::vector<SplitCell::Draw>;
  struct Case {
    const char* name;
    Draws draws;
    std::vector<std::int16_t> columns, rows;
  };
  const Case cases[] = {
      {"as written", {{2, 3, 28}, {second, 4, 29}}, {3, 4}, {28, 29}},
      // The areas come from the notes, not from the text.
      {"taken from the notes", {{2, 7, 1}, {second, 8, 2}}, {7, 8}, {1, 2}},
      {"no draw line where noted", {{2, 7, 1}, {second - 2, 8, 2}}, {3, 4}, {28, 29}},
      {"out of order", {{second, 8, 2}, {2, 7, 1}}, {3, 4}, {28, 29}},
      {"beyond the block lines", {{2, 7, 1}, {blocks.size() + 2, 8, 2}}, {3, 4}, {28, 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitCell cell;
    cell.text = blocks + "Cellv EQU 1\r\n";
    cell.draws = c.draws;
    cell.noted = true;
    IndexHeldCell(cell, blocks.size());
    EXPECT_EQ(cell.area_x, c.columns);
    EXPECT_EQ(cell.area_y, c.rows);
    ASSERT_EQ(cell.records.records.size(), c.columns.size());
    EXPECT_EQ(cell.records.records[0].from, 2u);
    EXPECT_EQ(cell.records.placed.size(), c.columns.size());
  }
}

// A noted draw line holds only at the whole start of a draw line right
// behind an empty line, as the search finds one.
TEST(SplitCell, NotedDrawLineHoldsOnlyBehindAnEmptyLine) {
  const std::string draw = "        LWMDataAreaDrawPolygons  1, 3, 1,  ";
  struct Case {
    const char* name;
    std::string blocks;
    std::size_t at;
    std::vector<std::int16_t> columns;
  };
  const Case cases[] = {
      {"behind an empty line", "\r\n\r\n" + draw + "3,  28\r\n", 4, {7}},
      {"at the start behind a line end", "\r\n" + draw + "3,  28\r\n", 2, {7}},
      {"behind a line that is not empty", "ab\r\n" + draw + "3,  28\r\n", 4, {}},
      {"behind no line end", "\r\nab" + draw + "3,  28\r\n", 4, {}},
      {"cut short by the end of the block lines", "\r\n" + draw.substr(0, 30), 2, {}},
      {"one letter changed at its end", "\r\n" + draw.substr(0, 30) + "t 1, 3", 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitCell cell;
    cell.text = c.blocks + "Cellv EQU 1\r\n";
    cell.draws = {{c.at, 7, 1}};
    cell.noted = true;
    IndexHeldCell(cell, c.blocks.size());
    EXPECT_EQ(cell.area_x, c.columns);
  }
}

}  // namespace
}  // namespace kav
