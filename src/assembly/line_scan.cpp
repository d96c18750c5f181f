#include "assembly/line_scan.h"

namespace kav {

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
