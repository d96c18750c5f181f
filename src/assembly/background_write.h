// Writes one file of the table beside the caller, a text at a time, while
// the caller goes on with other files: either each text anew, emptying the
// file first, or one behind the other. TEMP$3.TMP is written the first
// way, with the section of the last cell while that cell's records go into
// the output from memory; TEMP$2.TMP the second way, each cell in the
// thread that has it (WriteHere). The file is lent to the writer with
// each text (platform/files.h) and given back once the text is written,
// so the caller's own uses of it in between are the caller's again, and a
// use of it meanwhile fails at once. When its thread cannot be started,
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
  // The file, named name, is created at the first text. The writing
  // thread is started through starts. The texts are those of cells held in
  // memory: the file is never read back, so it is written without the
  // hashes that reading back checks.
  BackgroundWrite(ThreadStarts& starts, std::string name, Mode mode = Mode::kEachAnew);
  ~BackgroundWrite();
  BackgroundWrite(const BackgroundWrite&) = delete;
  BackgroundWrite& operator=(const BackgroundWrite&) = delete;

  // Starts writing text and then suffix into file, lent by the table that
  // holds it (always the same number of one table) once the write before
  // is waited for, since that one has the file till then; the texts must
  // stay as they are until Wait returns.
  void Write(LentFile file, std::string_view text, std::string_view suffix = {});
  // Writes text and then suffix into file in the calling thread, after the
  // write before it: for a small text, handing it on costs more than
  // writing it.
  void WriteHere(LentFile file, std::string_view text, std::string_view suffix = {});
  // Waits until the last write is done and gives its file back; throws its
  // failure.
  void Wait();

 private:
  void Run();
  void Put(LentFile& file, std::string_view text, std::string_view suffix);

  ThreadStarts& starts_;
  const std::string name_;
  const Mode mode_;
  std::mutex m_;
  std::condition_variable cv_;
  // The file of the last write: the thread's while it writes, given back
  // by Wait.
  LentFile file_;
  std::string_view text_, suffix_;
  bool queued_ = false;
  bool busy_ = false;
  bool stop_ = false;
  bool here_ = false;  // the thread could not be started: the caller writes
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace kav
