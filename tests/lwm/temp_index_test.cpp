// The notes of TEMP.TMP: a noted draw line keeps its offset and area whole
// across the whole range each is packed into.
#include "lwm/temp_index.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kav {
namespace {

TEST(TempIndex, DrawNotesKeepOffsetAndArea) {
  struct Case {
    std::uint64_t at;
    int column, row;
  };
  const Case cases[] = {
      {0, 0, 0},       {TempIndex::Draw::kOffsets - 1, -999, 999}, {12345, 31, -1},
      {1u << 31, 999, -999}, {(std::uint64_t{1} << 39) + 7, -1, 31},
  };
  for (const Case& c : cases) {
    const TempIndex::Draw d(c.at, c.column, c.row);
    EXPECT_EQ(d.At(), c.at);
    EXPECT_EQ(d.Column(), c.column);
    EXPECT_EQ(d.Row(), c.row);
  }
}

}  // namespace
}  // namespace kav
