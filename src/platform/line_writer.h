// Where the lines of one file go: a number of a file table, or a file the
// table has lent to a thread (platform/files.h). Writers of a file that a
// thread may write hold this, not the table.
#pragma once

#include <cstdint>
#include <string_view>

namespace kav {

class LineWriter {
 public:
  virtual ~LineWriter() = default;
  // A line, followed by CR LF.
  virtual void WriteLine(std::string_view line) = 0;
  // Bytes as they are, without a line end.
  virtual void WriteBytes(std::string_view bytes) = 0;
  // Bytes written since the file was created, those still in its buffer included.
  virtual std::uint64_t Written() = 0;
};

}  // namespace kav
