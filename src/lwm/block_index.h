// The cell blocks of TEMP.TMP: every cell start line begins a block of the
// lines after it, up to the next datamark line or the end of the file.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kav {

class BlockIndex {
 public:
  struct Block {
    std::uint64_t start_line = 0;  // offset of the cell start line
    std::uint64_t to = 0;          // its datamark line, or the end of the file
    std::uint32_t start_length = 0;
    std::uint32_t end_length = 0;  // of that datamark line
    std::uint64_t From() const { return start_line + start_length; }
    std::uint64_t Resume() const { return to + end_length; }
  };

  // The marker lines of the file in file order, by offset and length with
  // their line end; a line with both markers is a datamark line first.
  void Datamark(std::uint64_t at, std::uint32_t length) {
    for (std::uint32_t b : waiting_) {
      blocks_[b].to = at;
      blocks_[b].end_length = length;
    }
    waiting_.clear();
  }
  void CellStart(std::uint64_t at, std::uint32_t length, std::optional<std::int32_t> cell) {
    const auto b = static_cast<std::uint32_t>(blocks_.size());
    blocks_.push_back({at, 0, length, 0});
    waiting_.push_back(b);
    if (cell) by_cell_[*cell].push_back(b);
  }
  // The end of the file, at `bytes`.
  void End(std::uint64_t bytes) {
    for (std::uint32_t b : waiting_) blocks_[b].to = bytes;
    waiting_.clear();
  }

  // The blocks of a cell in file order; null when it has none.
  const std::vector<std::uint32_t>* BlocksOf(std::int32_t cell) const {
    auto it = by_cell_.find(cell);
    return it == by_cell_.end() ? nullptr : &it->second;
  }
  const Block& operator[](std::uint32_t b) const { return blocks_[b]; }

 private:
  std::vector<Block> blocks_;
  std::unordered_map<std::int32_t, std::vector<std::uint32_t>> by_cell_;
  std::vector<std::uint32_t> waiting_;  // blocks whose datamark line is still ahead
};

}  // namespace kav
