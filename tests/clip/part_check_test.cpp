// The check the fuzz target runs on simple outlines, on conversions whose
// records are right and on records made wrong on purpose.
#include "clip/part_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "clip/coverage_support.h"
#include "test_support.h"

namespace kav::test {
namespace {

// Scales area units by 255 to whole point units. The repeated closing point must go, as
// IsSimpleRing joins last to first itself and rejects an edge of no length.
std::vector<UnitPt> InUnits(const GPolygon& traced) {
  std::vector<UnitPt> ring;
  for (const GPt& p : traced) ring.push_back({std::llround(p.x * 255), std::llround(p.y * 255)});
  if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
    ring.pop_back();
  return ring;
}

TEST(PartCheck, SimpleRingsAndOthers) {
  EXPECT_TRUE(IsSimpleRing({{0, 0}, {300, 0}, {300, 300}, {0, 300}}, 100));
  EXPECT_FALSE(IsSimpleRing({{0, 0}, {300, 300}, {300, 0}, {0, 300}}, 100)) << "a bow tie";
  // At the shared point (300, 0) both edges run west: the turn is 0 and the product (-200) *
  // (-300) is positive, so the ring is refused.
  EXPECT_FALSE(IsSimpleRing({{0, 0}, {300, 0}, {100, 0}, {100, 50}}, 100)) << "folds back";
  EXPECT_FALSE(IsSimpleRing({{0, 0}, {300, 0}, {300, 300}, {0, 300}}, 3)) << "too long to look at";
}

TEST(PartCheck, AcceptsConversionsAndFindsAWrongRecord) {
  for (const char* name : {"/cell_border_lake.sca", "/coasts/streymoy.sca"}) {
    Converted c = ConvertWithOutlines(ReadFile(std::string(KAVELOR_FIXTURES) + name));
    ASSERT_EQ(c.traced.size(), 1u) << name;
    const std::vector<UnitPt> ring = InUnits(c.traced[0]);
    ASSERT_TRUE(IsSimpleRing(ring, 100000)) << name;
    EXPECT_EQ(CheckAreaParts(ring, c.records, 1000000), "") << name;
    // One record a few units short.
    for (Record& r : c.records)
      if (r.points.size() > 4) {
        // Shrinks towards x = 0, so 255 becomes 229. The record keeps its area, and only its
        // covered size falls short.
        for (Pt& p : r.points) p.x = std::floor(p.x * 0.9f);
        break;
      }
    // A box over the area limit would also give "", so this shows too that the areas were really
    // compared.
    EXPECT_NE(CheckAreaParts(ring, c.records, 1000000), "") << name;
    // A record lost.
    c = ConvertWithOutlines(ReadFile(std::string(KAVELOR_FIXTURES) + name));
    c.records.erase(c.records.begin() + static_cast<long>(c.records.size() / 2));
    EXPECT_NE(CheckAreaParts(ring, c.records, 1000000), "") << name;
  }
}

}  // namespace
}  // namespace kav::test
