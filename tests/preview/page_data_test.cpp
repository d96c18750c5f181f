/*
 * Checks that map data survives the trip into the compact columns a preview page reads. Unpacked
 * turns a column's bytes back into numbers, and the packing tests compare those with the values
 * that went in. Runs, records and vertices sit in separate columns matched by position alone, so
 * the main test walks them in step with running counters. Other tests cover the base64 encoder and
 * the escaping of names in the JSON text.
 */
#include "preview/page_data.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "preview/base64_text.h"
#include "preview/output_file.h"
#include "preview/preview_error.h"

namespace kav::preview {
namespace {

TEST(Base64Text, EncodesTheStandardVectors) {
  // The last input starts with a zero byte, so its length is passed; a plain literal would end
  // there.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe", 3), "AP/+"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64Text(in), out) << in;
}

// The values of a column back from its bytes, as the page reads them.
std::vector<std::int64_t> Unpacked(const PackedColumn& c) {
  const int size = c.type == "u8" || c.type == "i8" ? 1 : c.type == "u16" || c.type == "i16" ? 2 : 4;
  EXPECT_EQ(c.bytes.size(), c.length * size) << c.type;
  std::vector<std::int64_t> values;
  for (std::size_t i = 0; i + size <= c.bytes.size(); i += size) {
    std::uint64_t u = 0;
    // Bytes come lowest first. Without the cast to unsigned char, a byte from 0x80 up could
    // sign-extend and set all the higher bits.
    for (int k = 0; k < size; ++k) u |= std::uint64_t(static_cast<unsigned char>(c.bytes[i + k])) << (8 * k);
    std::int64_t v = static_cast<std::int64_t>(u);
    // A set top bit in a signed type means a negative value: the i8 byte 0xFF reads as 255, and
    // 255 - 256 gives -1.
    if (c.type[0] == 'i' && (u >> (8 * size - 1))) v -= std::int64_t(1) << (8 * size);
    values.push_back(v);
  }
  return values;
}

TEST(PackColumn, TakesTheSmallestTypeThatHoldsEveryValue) {
  struct Case {
    std::vector<std::int64_t> values;
    std::string type;
  };
  // Each pair sits at a type's limit: with -1 present, 127 still fits i8 but 128 needs i16.
  const Case cases[] = {
      {{}, "u8"},
      {{0, 255, 4}, "u8"},
      {{-1, 127}, "i8"},
      {{-1, 128}, "i16"},
      {{256, 0}, "u16"},
      {{65535}, "u16"},
      {{-32768, 32767}, "i16"},
      {{65536}, "u32"},
      {{4294967295LL}, "u32"},
      {{-1, 40000}, "i32"},
      {{-2147483648LL, 2147483647LL}, "i32"},
  };
  for (const Case& c : cases) {
    const PackedColumn p = PackColumn(c.values);
    EXPECT_EQ(p.type, c.type) << ::testing::PrintToString(c.values);
    EXPECT_EQ(Unpacked(p), c.values) << c.type;
  }
  // The -1 rules out u32, and 2147483648 is one more than i32 holds.
  EXPECT_THROW(PackColumn({-1, 2147483648LL}), PreviewError);
  EXPECT_THROW(PackColumn({4294967296LL}), PreviewError);
}

// Everything the page draws and names comes back out of the columns: the
// cell of every record, its area, flag, vertices and line, and the outlines.
TEST(PackPageData, HoldsEveryRecordAndOutline) {
  const LwmFile file = ReadOutputFile(std::string(KAVELOR_FIXTURES) + "/two_cells.ASM");
  const std::vector<SourceOutline> outlines{
      {{{8.45, 47.61}, {8.46, 47.62}, {-179.9, 89.9}}, 7}, {{{8.5, 47.7}}, 12}};
  const PageData d = PackPageData(file, &outlines);
  EXPECT_EQ(d.vertices.type, "u8");

  const auto run_col = Unpacked(d.run_col), run_row = Unpacked(d.run_row);
  const auto run_records = Unpacked(d.run_records), area = Unpacked(d.record_area);
  const auto count = Unpacked(d.record_vertices), step = Unpacked(d.record_line_step);
  const auto xy = Unpacked(d.vertices);
  ASSERT_EQ(area.size(), file.polygons.size());
  std::size_t record = 0, vertex = 0;
  // The line column holds steps, so a record's line is the sum of all steps up to it, across runs
  // too.
  long line = 0;
  for (std::size_t run = 0; run < run_col.size(); ++run) {
    for (std::int64_t k = 0; k < run_records[run]; ++k, ++record) {
      const LwmPolygon& p = file.polygons[record];
      SCOPED_TRACE("record " + std::to_string(record));
      EXPECT_EQ(run_col[run], p.cell_col);
      EXPECT_EQ(run_row[run], p.cell_row);
      // One number holds column, row and land flag: column 30, row 5 on land is 30 + 5 * 32 + 1024
      // = 1214, and 1214 / 32 % 32 gives 5 again.
      EXPECT_EQ(area[record] % 32, p.area_col);
      EXPECT_EQ(area[record] / 32 % 32, p.area_row);
      EXPECT_EQ(area[record] / 1024 == 1, p.land);
      line += static_cast<long>(step[record]);
      EXPECT_EQ(line, p.line);
      // Stops here on a mismatch, since the loop below indexes by the polygon's own vertex count.
      ASSERT_EQ(count[record], static_cast<std::int64_t>(p.x.size()));
      for (std::size_t i = 0; i < p.x.size(); ++i, vertex += 2) {
        EXPECT_EQ(xy[vertex], p.x[i]);
        EXPECT_EQ(xy[vertex + 1], p.y[i]);
      }
    }
  }
  EXPECT_EQ(record, file.polygons.size());
  EXPECT_EQ(vertex, xy.size());
  EXPECT_EQ(Unpacked(d.cell_col).size(), file.cells.size());

  EXPECT_EQ(Unpacked(d.outline_points), (std::vector<std::int64_t>{3, 1}));
  EXPECT_EQ(Unpacked(d.outline_line), (std::vector<std::int64_t>{7, 12}));
  const auto grid = Unpacked(d.outline_xy);
  ASSERT_EQ(grid.size(), 8u);
  // Steps per degree; x counts east from -180 and y counts south from 90.
  const double units_x = 768.0 * 32 * 255 * kOutlineSubunits / 360;
  const double units_y = 512.0 * 32 * 255 * kOutlineSubunits / 180;
  // Within half a step of the packing, a sixteenth of a point unit.
  const double half_x = 0.5 / units_x + 1e-12, half_y = 0.5 / units_y + 1e-12;
  EXPECT_NEAR(grid[0] / units_x - 180, 8.45, half_x);
  EXPECT_NEAR(90 - grid[1] / units_y, 47.61, half_y);
  // The third point starts at index 4, as x and y alternate.
  EXPECT_NEAR(grid[4] / units_x - 180, -179.9, half_x);
  EXPECT_NEAR(90 - grid[5] / units_y, 89.9, half_y);
}

// A file with vertices far outside their area, which the preview warns of,
// still makes a page: the vertices go into a wider type.
TEST(PackPageData, VerticesOutsideTheirAreaWidenTheType) {
  LwmFile file;
  LwmPolygon p;
  p.x = {0, 300, -40};
  p.y = {0, 2e9, 10};
  file.polygons.push_back(p);
  const PageData d = PackPageData(file, nullptr);
  EXPECT_EQ(d.vertices.type, "i32");
  // The 2e9 comes back as 1000000, a limit that still needs i32.
  EXPECT_EQ(Unpacked(d.vertices), (std::vector<std::int64_t>{0, 0, 300, 1000000, -40, 10}));
  EXPECT_EQ(Unpacked(d.outline_points).size(), 0u);
}

TEST(PageDataJson, NamesCannotEndTheScriptThatCarriesThem) {
  const LwmFile file = ReadOutputFile(std::string(KAVELOR_FIXTURES) + "/two_cells.ASM");
  PictureInput in;
  in.file = &file;
  in.file_name = "a</script><b>\"\\&.ASM";
  const std::string json = PageDataJson(in);
  // No raw "<" may appear anywhere in the JSON, so a name cannot form a closing script tag.
  EXPECT_EQ(json.find('<'), std::string::npos);
  EXPECT_NE(json.find("\"file\":\"a\\u003c/script\\u003e\\u003cb\\u003e\\\"\\\\\\u0026.ASM\""),
            std::string::npos)
      << json.substr(0, 200);
  EXPECT_NE(json.find("\"source\":null"), std::string::npos);
}

}  // namespace
}  // namespace kav::preview
