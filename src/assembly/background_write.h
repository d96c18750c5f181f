// Writes one file of the table beside the caller: each Write empties the
// file (creating it the first time) and writes a text into it while the
// caller goes on with other files. TEMP$3.TMP is written this way, cell
// by cell, while the cell's records go into the output from memory.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "driver/files.h"

namespace kav {

class BackgroundWrite {
 public:
  // File n of files, named name, is used by this writer alone until Wait
  // returns.
  BackgroundWrite(FileTable& files, int n, std::string name);
  ~BackgroundWrite();
  BackgroundWrite(const BackgroundWrite&) = delete;
  BackgroundWrite& operator=(const BackgroundWrite&) = delete;

  // Starts writing text, which must stay as it is until Wait returns;
  // waits for the write before first.
  void Write(std::string_view text);
  // Waits until the last write is done; throws its failure.
  void Wait();

 private:
  void Run();

  FileTable& files_;
  const int n_;
  const std::string name_;
  std::mutex m_;
  std::condition_variable cv_;
  std::string_view text_;
  bool queued_ = false;
  bool busy_ = false;
  bool stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace kav
