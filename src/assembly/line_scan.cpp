#include "assembly/line_scan.h"

#include <algorithm>

namespace kav {

bool LineScan::Read(std::uint64_t count, std::string& out) {
  keep_.clear();
  last_ = keep_;
  while (count > 0) {
    if (pos_ >= view_.size()) {
      Sync();
      view_ = files_.Buffered(n_);
      base_ = files_.Tell(n_);
      if (view_.empty()) return false;
    }
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(count, view_.size() - pos_));
    out.append(view_.data() + pos_, take);
    pos_ += take;
    count -= take;
  }
  return true;
}

bool LineScan::NextFromFile(std::string_view& line) {
  // The buffer holds no whole line more: it is read anew, the last line's
  // text kept aside for the end of the file.
  keep_.assign(last_);
  last_ = keep_;
  Sync();
  view_ = files_.Buffered(n_);
  base_ = files_.Tell(n_);
  if (view_.empty()) {
    line = last_;
    return false;
  }
  if (std::memchr(view_.data(), '\n', view_.size())) return Next(line);
  // A line longer than what the buffer holds, or the last one without a
  // line end: the file table puts it together.
  view_ = {};
  start_ = base_;
  line = last_ = files_.ReadLineView(n_);
  base_ = files_.Tell(n_);
  return true;
}

}  // namespace kav
