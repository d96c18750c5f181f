// The hashes of what is written to a work file: the same however the bytes
// are handed over, and different for any changed byte.
#include "platform/chunk_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace kav {
namespace {

// Repeatable bytes from 0 to 250. The k / 7 term keeps the pattern from repeating every 251 bytes;
// for k = 7 the value is (917 + 1) % 251 = 165.
std::string Text(std::size_t n) {
  std::string t(n, '\0');
  for (std::size_t k = 0; k < n; ++k) t[k] = static_cast<char>((k * 131 + k / 7) % 251);
  return t;
}

TEST(ChunkHasher, PiecesOfAnyLengthGiveTheHashesOfTheWholeChunks) {
  const std::string text = Text(3 * kHashChunk + 123);
  ChunkHasher whole;
  whole.Add(text.data(), text.size());
  const WrittenText expected = whole.Finish();
  ASSERT_EQ(expected.size, text.size());
  ASSERT_EQ(expected.chunks.size(), 4u);
  // The last hash covers just the 123 bytes left over after three full chunks, with no padding.
  EXPECT_EQ(expected.chunks[3], HashBytes(text.data() + 3 * kHashChunk, 123));
  // Pieces below, equal to and above the chunk length, so that chunk borders fall at the end of a
  // piece as well as inside one.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, kHashChunk - 1, kHashChunk, kHashChunk + 5}) {
    SCOPED_TRACE(piece);
    ChunkHasher pieces;
    for (std::size_t at = 0; at < text.size(); at += piece)
      pieces.Add(text.data() + at, std::min(piece, text.size() - at));
    const WrittenText got = pieces.Finish();
    EXPECT_EQ(got.size, expected.size);
    EXPECT_EQ(got.chunks, expected.chunks);
  }
  ChunkHasher again;
  // Without the reset, these five bytes would shift every chunk that follows.
  again.Add("stale", 5);
  again.Reset();
  again.Add(text.data(), text.size());
  EXPECT_EQ(again.Finish().chunks, expected.chunks);
}

TEST(ChunkHasher, EveryChangedByteChangesTheHash) {
  const std::string text = Text(kHashChunk);
  const std::uint64_t h = HashBytes(text.data(), text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The lowest bit, the highest bit and all eight bits of the byte.
    for (const int flip : {1, 0x80, 0xFF}) {
      std::string changed = text;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      ASSERT_NE(HashBytes(changed.data(), changed.size()), h) << "byte " << at << " flip " << flip;
    }
  }
  // Two bytes swapped, and the same bytes shorter.
  std::string swapped = text;
  // A swap keeps the same set of bytes, so a plain sum would miss it. The two positions must hold
  // different bytes for this to test anything.
  std::swap(swapped[10], swapped[kHashChunk - 100]);
  EXPECT_NE(HashBytes(swapped.data(), swapped.size()), h);
  EXPECT_NE(HashBytes(text.data(), text.size() - 1), h);
}

}  // namespace
}  // namespace kav
