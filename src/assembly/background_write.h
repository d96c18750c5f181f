// Writes one file of the table beside the caller, a text at a time, while
// the caller goes on with other files: either each text anew, emptying the
// file first, or one behind the other. TEMP$3.TMP is written the first
// way, cell by cell, while the cell's records go into the output from
// memory; TEMP$2.TMP the second way. When its thread cannot be started,
// each text is written by the caller, with the same bytes.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "lwm/thread_starts.h"
#include "platform/files.h"

namespace kav {

class BackgroundWrite {
 public:
  enum class Mode { kEachAnew, kAppend };
  // File n of files, named name, is lent to this writer from each Write
  // until the Wait after it, and the caller uses it between them; it is
  // created at the first text. The writing thread is started through starts. The texts are those of cells held in memory:
  // the file is never read back, so it is written without the hashes that
  // reading back checks.
  BackgroundWrite(FileTable& files, ThreadStarts& starts, int n, std::string name,
                  Mode mode = Mode::kEachAnew);
  ~BackgroundWrite();
  BackgroundWrite(const BackgroundWrite&) = delete;
  BackgroundWrite& operator=(const BackgroundWrite&) = delete;

  // Starts writing text and then suffix, which must stay as they are until
  // Wait returns; waits for the write before first.
  void Write(std::string_view text, std::string_view suffix = {});
  // Writes text and then suffix in the calling thread, after the write
  // before it: for a small text, handing it on costs more than writing it.
  void WriteHere(std::string_view text, std::string_view suffix = {});
  // Waits until the last write is done; throws its failure.
  void Wait();

 private:
  void Run();
  void Put(LentFile& file, std::string_view text, std::string_view suffix);

  FileTable& files_;
  ThreadStarts& starts_;
  const int n_;
  const std::string name_;
  const Mode mode_;
  std::mutex m_;
  std::condition_variable cv_;
  // The file while a write is handed on, given back by Wait.
  LentFile lent_;
  std::string_view text_, suffix_;
  bool queued_ = false;
  bool busy_ = false;
  bool stop_ = false;
  bool here_ = false;  // the thread could not be started: the caller writes
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace kav
