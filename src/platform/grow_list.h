// A list that behaves like a fixed, 1-based array of unlimited capacity:
// indexing past the end grows it with zeros, it never shrinks, and an
// element beyond the current count keeps the value last stored there.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace kav {

template <typename T>
class GrowList {
 public:
  T& operator[](long i) {
    // A negative index turns into a huge one here and takes the slow way.
    const auto n = static_cast<std::size_t>(i);
    if (n < items_.size()) return items_[n];
    return Grow(i);
  }
  // Reads without growing; an element never stored reads as T{}.
  T Get(long i) const {
    if (i < 0) throw std::out_of_range("negative list index");
    auto n = static_cast<std::size_t>(i);
    return n < items_.size() ? items_[n] : T{};
  }
  std::size_t Capacity() const { return items_.size(); }
  // For loops over many elements: makes indices up to last usable and
  // returns the elements (index 0 first), valid until the list grows again.
  T* Reach(long last) {
    if (static_cast<std::size_t>(last) >= items_.size()) Grow(last);
    return items_.data();
  }

 private:
  T& Grow(long i) {
    if (i < 0) throw std::out_of_range("negative list index");
    auto n = static_cast<std::size_t>(i);
    items_.resize(n < 16 ? 32 : 2 * n, T{});
    return items_[n];
  }

  std::vector<T> items_;
};

}  // namespace kav
