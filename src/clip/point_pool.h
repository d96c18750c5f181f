// The remainder points of one outline while its remainder is completed, in
// coordinates that do not depend on the area traced: x counts point units
// eastward over all areas (area column times 255 plus x in the area), y
// southward. Points are only added; a remainder refers to them by index,
// so a stretch that passes through an area untouched is not copied.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kav {

class PointPool {
 public:
  // Points are grouped in blocks of this many, each with its bounds.
  static constexpr std::uint32_t kBlock = 16;
  struct Box {
    std::int32_t x0, x1, y0, y1;
  };

  std::uint32_t Size() const { return static_cast<std::uint32_t>(x_.size()); }
  std::int32_t X(std::uint32_t i) const { return x_[i]; }
  std::int32_t Y(std::uint32_t i) const { return y_[i]; }
  const Box& BlockBox(std::uint32_t block) const { return boxes_[block]; }

  std::uint32_t Add(std::int32_t x, std::int32_t y) {
    const std::uint32_t i = Size();
    if (i % kBlock == 0) {
      boxes_.push_back({x, x, y, y});
    } else {
      Box& b = boxes_.back();
      b.x0 = std::min(b.x0, x);
      b.x1 = std::max(b.x1, x);
      b.y0 = std::min(b.y0, y);
      b.y1 = std::max(b.y1, y);
    }
    x_.push_back(x);
    y_.push_back(y);
    return i;
  }

 private:
  std::vector<std::int32_t> x_, y_;
  std::vector<Box> boxes_;
};

}  // namespace kav
