// Reading the lines of a temporary file straight out of the file table's
// buffer: the same lines as ReadLine gives, with their byte offsets, at a
// fraction of the cost per line.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace kav {

class LineScan {
 public:
  LineScan(FileTable& files, int n) : files_(files), n_(n), base_(files.Tell(n)) {}
  ~LineScan() { Sync(); }
  LineScan(const LineScan&) = delete;
  LineScan& operator=(const LineScan&) = delete;

  // The next line, valid until the next call. At the end of the file the
  // call returns false and gives the last line read once more.
  bool Next(std::string_view& line) {
    if (pos_ < view_.size()) {
      const char* data = view_.data();
      const void* nl = std::memchr(data + pos_, '\n', view_.size() - pos_);
      if (nl) {
        const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - data);
        start_ = base_ + pos_;
        const bool cr = end > pos_ && data[end - 1] == '\r';
        line = last_ = std::string_view(data + pos_, end - pos_ - (cr ? 1 : 0));
        pos_ = end + 1;
        ++lines_;
        return true;
      }
    }
    return NextFromFile(line);
  }
  // Appends the next `count` bytes of the file to out, as they are; false
  // when the file ends before. They count as no line read.
  bool Read(std::uint64_t count, std::string& out);
  // Number of the line just read.
  long Line() const { return files_.LineNumber(n_) + lines_; }
  // Byte offset of the line just read, and of the next line.
  std::uint64_t LineStart() const { return start_; }
  std::uint64_t NextStart() const { return base_ + pos_; }
  // Hands the position over to the file table, for reads through it.
  void Sync() {
    if (pos_ > 0 || lines_ > 0) files_.Consume(n_, pos_, lines_);
    base_ += pos_;
    view_ = {};
    pos_ = 0;
    lines_ = 0;
  }

 private:
  bool NextFromFile(std::string_view& line);

  FileTable& files_;
  int n_;
  std::string_view view_;  // the buffered bytes, read up to pos_
  std::size_t pos_ = 0;
  long lines_ = 0;         // lines read from view_ so far
  std::uint64_t base_;     // offset of view_[0]
  std::uint64_t start_ = 0;
  std::string_view last_;  // the line read last
  std::string keep_;       // its text, while the buffer is read anew
};

}  // namespace kav
