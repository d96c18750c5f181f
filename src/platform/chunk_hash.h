// Checksums of what the run writes to its work files, so that reading a
// work file back can tell whether its bytes are still those written. A file
// is hashed in chunks of kHashChunk bytes of its offsets, each on its own,
// so that a reader can check any part of it by the chunks it covers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kav {

// Small, so that a range read back costs little more than its own bytes: the
// chunks at its two ends are read and hashed whole.
inline constexpr std::size_t kHashChunk = 1024;

// A 64-bit checksum of n bytes (at most kHashChunk): fast enough to cost
// little beside writing the bytes. It finds changes made by accident or by
// another program, not by an attacker.
std::uint64_t HashBytes(const char* data, std::size_t n);

// What a file holds as the run wrote it: its length and the hash of every
// chunk (the last one may be short).
struct WrittenText {
  std::uint64_t size = 0;
  std::vector<std::uint64_t> chunks;
};

// Hashes a stream of bytes, written in pieces of any length, chunk by chunk.
class ChunkHasher {
 public:
  void Add(const char* data, std::size_t n);
  // The hashes of all bytes added since the last Reset, the short last
  // chunk included; the hasher is left empty, as after Reset.
  WrittenText Finish();
  void Reset();

 private:
  WrittenText done_;
  std::array<char, kHashChunk> carry_{};
  std::size_t carry_len_ = 0;
};

}  // namespace kav
