#include "platform/chunk_hash.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kav {

namespace {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ULL;

inline std::uint64_t Rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// In the machine's own byte order: a hash is only ever compared with one
// made by the same run.
inline std::uint64_t Word(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

std::uint64_t HashBytes(const char* data, std::size_t n) {
  // Four lanes of a Fletcher sum over 64-bit words: the sum of the words
  // and the sum of those sums, both modulo 2^64. Adding vectorises, so the
  // check costs little beside writing the bytes. A changed word always
  // changes the first sum; changes that cancel there (bytes swapped, say)
  // change the second unless the change times the distance of the words is
  // a multiple of 2^64, which needs bytes in the top of their words.
  std::uint64_t s1[4] = {0, 0, 0, 0}, s2[4] = {0, 0, 0, 0};
  const char* p = data;
  const char* const end = data + n;
  for (; end - p >= 32; p += 32)
    for (int k = 0; k < 4; ++k) {
      s1[k] += Word(p + 8 * k);
      s2[k] += s1[k];
    }
  std::uint64_t h = n * kP3;
  for (int k = 0; k < 4; ++k) h = (Rotl(h ^ (s1[k] * kP1), 31) * kP2) ^ (Rotl(s2[k] * kP2, 27) * kP1);
  for (; end - p >= 8; p += 8) h = Rotl(h ^ (Word(p) * kP1), 27) * kP1 + kP4;
  for (; p < end; ++p) h = Rotl(h ^ (static_cast<unsigned char>(*p) * kP1), 11) * kP2;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}

void ChunkHasher::Add(const char* data, std::size_t n) {
  done_.size += n;
  if (carry_len_ > 0) {
    const std::size_t take = std::min(n, kHashChunk - carry_len_);
    std::memcpy(carry_.data() + carry_len_, data, take);
    carry_len_ += take;
    data += take;
    n -= take;
    if (carry_len_ < kHashChunk) return;
    done_.chunks.push_back(HashBytes(carry_.data(), kHashChunk));
    carry_len_ = 0;
  }
  for (; n >= kHashChunk; data += kHashChunk, n -= kHashChunk)
    done_.chunks.push_back(HashBytes(data, kHashChunk));
  std::memcpy(carry_.data(), data, n);
  carry_len_ = n;
}

WrittenText ChunkHasher::Finish() {
  // Moved out, not copied: the hashes of a large work file are megabytes.
  if (carry_len_ > 0) done_.chunks.push_back(HashBytes(carry_.data(), carry_len_));
  WrittenText text = std::move(done_);
  Reset();
  return text;
}

void ChunkHasher::Reset() {
  done_ = WrittenText{};
  carry_len_ = 0;
}

}  // namespace kav
