#include "lwm/thread_starts.h"

#include <string>

namespace kav {

void ThreadStarts::Starting() {
  const int n = starts_.fetch_add(1, std::memory_order_relaxed) + 1;
  if (FailStart && FailStart(n))
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

void ThreadStarts::Failed(const char* why) {
  // Under the lock, also the warning: the threads that start others may
  // meet their failures at once.
  std::lock_guard<std::mutex> lock(m_);
  if (warned_) return;
  warned_ = true;
  con_.Diagnostic(std::string("kavelor: warning: cannot start a thread (") + why +
                  "); the run goes on with fewer threads and writes the same files");
}

}  // namespace kav
