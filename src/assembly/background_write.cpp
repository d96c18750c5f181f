#include "assembly/background_write.h"

namespace kav {

BackgroundWrite::BackgroundWrite(FileTable& files, ThreadStarts& starts, int n,
                                 std::string name, Mode mode)
    : files_(files), starts_(starts), n_(n), name_(std::move(name)), mode_(mode) {}

BackgroundWrite::~BackgroundWrite() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
  lent_.GiveBack();
}

void BackgroundWrite::Write(std::string_view text, std::string_view suffix) {
  Wait();
  // Started with the first text it writes: the small files of a small
  // scenery are all written in the calling thread.
  if (!thread_.joinable() && !here_) here_ = !starts_.Start(thread_, [this] { Run(); });
  if (here_) {
    // As a thread that wrote at once: its failure comes with Wait.
    try {
      LentFile file = files_.Lend(n_, name_);
      Put(file, text, suffix);
    } catch (...) {
      error_ = std::current_exception();
    }
    return;
  }
  LentFile file = files_.Lend(n_, name_);
  {
    std::lock_guard<std::mutex> lock(m_);
    lent_ = std::move(file);
    text_ = text;
    suffix_ = suffix;
    queued_ = true;
  }
  cv_.notify_all();
}

void BackgroundWrite::WriteHere(std::string_view text, std::string_view suffix) {
  Wait();
  LentFile file = files_.Lend(n_, name_);
  Put(file, text, suffix);
}

void BackgroundWrite::Put(LentFile& file, std::string_view text, std::string_view suffix) {
  // Emptying the open file is much cheaper for the file system than
  // creating it again and closing it for every text.
  if (!file.IsWriting())
    file.CreateWorkFile(false);
  else if (mode_ == Mode::kEachAnew)
    file.Rewrite(false);
  file.WriteBytes(text);
  file.WriteBytes(suffix);
  if (mode_ == Mode::kEachAnew) file.Flush();
}

void BackgroundWrite::Wait() {
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return !queued_ && !busy_; });
    error = std::move(error_);
    error_ = nullptr;
    // The thread is done with the file.
    lent_.GiveBack();
  }
  if (error) std::rethrow_exception(error);
}

void BackgroundWrite::Run() {
  for (;;) {
    std::string_view text, suffix;
    {
      std::unique_lock<std::mutex> lock(m_);
      cv_.wait(lock, [&] { return queued_ || stop_; });
      if (!queued_) return;
      text = text_;
      suffix = suffix_;
      queued_ = false;
      busy_ = true;
    }
    std::exception_ptr error;
    try {
      Put(lent_, text, suffix);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(m_);
      error_ = error;
      busy_ = false;
    }
    cv_.notify_all();
  }
}

}  // namespace kav
