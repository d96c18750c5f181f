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

}  // namespace
}  // namespace kav
