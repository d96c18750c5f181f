// The open files of a file table by number. Numbers below kSlots, all the
// tool uses, are found without a search or a lock; the others are kept in a
// map under a lock, so that threads that use different numbers of one table
// never meet.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>

namespace kav {

template <class File>
class FileSlots {
 public:
  static constexpr int kSlots = 8;

  File* Find(int n) const {
    if (n >= 0 && n < kSlots) return slots_[static_cast<std::size_t>(n)].get();
    std::lock_guard<std::mutex> lock(m_);
    auto it = others_.find(n);
    return it == others_.end() ? nullptr : it->second.get();
  }
  // Makes f file n (none when f is null).
  void Put(int n, std::unique_ptr<File> f) {
    if (n >= 0 && n < kSlots) {
      slots_[static_cast<std::size_t>(n)] = std::move(f);
      return;
    }
    std::lock_guard<std::mutex> lock(m_);
    if (f)
      others_[n] = std::move(f);
    else
      others_.erase(n);
  }
  // File n, taken out; null when it is not open.
  std::unique_ptr<File> Take(int n) {
    if (n >= 0 && n < kSlots) return std::move(slots_[static_cast<std::size_t>(n)]);
    std::lock_guard<std::mutex> lock(m_);
    auto it = others_.find(n);
    if (it == others_.end()) return nullptr;
    std::unique_ptr<File> f = std::move(it->second);
    others_.erase(it);
    return f;
  }
  // Whether a number is open, with the first one in *n: those below
  // kSlots in order, then the others.
  bool First(int* n) const {
    for (int k = 0; k < kSlots; ++k)
      if (slots_[static_cast<std::size_t>(k)]) {
        *n = k;
        return true;
      }
    std::lock_guard<std::mutex> lock(m_);
    if (others_.empty()) return false;
    *n = others_.begin()->first;
    return true;
  }

 private:
  std::array<std::unique_ptr<File>, kSlots> slots_;
  mutable std::mutex m_;
  std::map<int, std::unique_ptr<File>> others_;
};

}  // namespace kav
