#include "platform/chunk_hash.h"

#include <algorithm>
#include <cstring>

namespace kav {

namespace {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ULL;

inline std::uint64_t Rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// Little-endian on every machine, so that a hash never depends on one.
inline std::uint64_t Word(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  std::uint64_t v = 0;
  for (int k = 7; k >= 0; --k) v = (v << 8) | b[k];
  return v;
}

inline std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
  return Rotl(lane + word * kP2, 31) * kP1;
}

}  // namespace

std::uint64_t HashBytes(const char* data, std::size_t n) {
  std::uint64_t a = kP1 + kP2, b = kP2, c = 0, d = 0 - kP1;
  const char* p = data;
  const char* const end = data + n;
  for (; end - p >= 32; p += 32) {
    a = Round(a, Word(p));
    b = Round(b, Word(p + 8));
    c = Round(c, Word(p + 16));
    d = Round(d, Word(p + 24));
  }
  std::uint64_t h = Rotl(a, 1) + Rotl(b, 7) + Rotl(c, 12) + Rotl(d, 18) + n;
  for (; end - p >= 8; p += 8) h = Rotl(h ^ Round(0, Word(p)), 27) * kP1 + kP4;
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

WrittenText ChunkHasher::Finish() const {
  WrittenText text = done_;
  if (carry_len_ > 0) text.chunks.push_back(HashBytes(carry_.data(), carry_len_));
  return text;
}

void ChunkHasher::Reset() {
  done_ = WrittenText{};
  carry_len_ = 0;
}

}  // namespace kav
