// The threads of a run are a help, never a need: every file is the same
// when the work is done in turn. A thread that cannot be started (no
// thread left to the user, no address space for its stack) is gone
// without; the run says so once, on the diagnostic channel.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/console.h"

namespace kav {

class ThreadStarts {
 public:
  explicit ThreadStarts(Console& con) : con_(con) {}
  ThreadStarts(const ThreadStarts&) = delete;
  ThreadStarts& operator=(const ThreadStarts&) = delete;

  // Starts work on a thread of its own, held by t; false, with t left
  // empty, when no thread can be started. Safe to call from any thread.
  template <class Work>
  bool Start(std::thread& t, Work&& work) {
    try {
      Starting();
      t = std::thread(std::forward<Work>(work));
      return true;
    } catch (const std::system_error& e) {
      Failed(e.what());
    } catch (const std::bad_alloc& e) {
      Failed(e.what());
    }
    return false;
  }

  // For tests: whether start number n of the run (counted from 1) fails
  // as std::thread fails when the system has no thread left.
  std::function<bool(int n)> FailStart;

 private:
  // Counts the start and fails it when FailStart says so.
  void Starting();
  // Warns of the first failure of the run.
  void Failed(const char* why);

  Console& con_;
  std::atomic<int> starts_ = 0;
  std::mutex m_;
  bool warned_ = false;
};

}  // namespace kav
