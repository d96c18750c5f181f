#include "assembly/background_write.h"

namespace kav {

BackgroundWrite::BackgroundWrite(ThreadStarts& starts, std::string name, Mode mode)
    : starts_(starts), name_(std::move(name)), mode_(mode) {}

BackgroundWrite::~BackgroundWrite() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundWrite::Write(LentFile file, std::string_view text, std::string_view suffix) {
  Wait();
  file_ = std::move(file);
  // Started with the first text it writes: the small files of a small
  // scenery are all written in the calling thread.
  if (!thread_.joinable() && !here_) here_ = !starts_.Start(thread_, [this] { Run(); });
  if (here_) {
    // As a thread that wrote at once: its failure comes with Wait.
    try {
      Put(file_, text, suffix);
    } catch (...) {
      error_ = std::current_exception();
    }
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_);
    text_ = text;
    suffix_ = suffix;
    queued_ = true;
  }
  // The caller never waits while the thread does: the one waiter is the thread.
  cv_.notify_one();
}

void BackgroundWrite::WriteHere(LentFile file, std::string_view text, std::string_view suffix) {
  Wait();
  Put(file, text, suffix);
}

void BackgroundWrite::Put(LentFile& file, std::string_view text, std::string_view suffix) {
  // Emptying the open file is much cheaper for the file system than
  // creating it again and closing it for every text.
  if (!file.IsWriting())
    file.CreateWorkFile(name_, false);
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
  }
  file_.GiveBack();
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
      Put(file_, text, suffix);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(m_);
      error_ = error;
      busy_ = false;
    }
    cv_.notify_one();
  }
}

}  // namespace kav
