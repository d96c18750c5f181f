/*
 * Gathers output under a mutex and replays it in order on another console, with an atomic flag to
 * skip the lock when nothing waits.
 */
#include "platform/queued_console.h"

#include <utility>

namespace kav {

void QueuedConsole::Clear() { Keep(Kind::kClear, {}); }

void QueuedConsole::Print(std::string_view text) { Keep(Kind::kPrint, text); }

void QueuedConsole::Diagnostic(std::string_view line) { Keep(Kind::kDiagnostic, line); }

void QueuedConsole::Keep(Kind kind, std::string_view text) {
  std::lock_guard<std::mutex> lock(m_);
  if (kind == Kind::kPrint && !kept_.empty() && kept_.back().kind == Kind::kPrint)
    kept_.back().text.append(text);
  else
    kept_.push_back({kind, std::string(text)});
  // Changed under the lock, as in DrainInto, so the flag agrees with kept_ whenever the mutex is
  // free.
  any_.store(true, std::memory_order_release);
}

void QueuedConsole::DrainInto(Console& con) {
  // Asked often by the owner: the common answer without the lock.
  if (!any_.load(std::memory_order_acquire)) return;
  std::vector<Kept> kept;
  {
    std::lock_guard<std::mutex> lock(m_);
    // The swap is brief, so Keep need not wait while con prints.
    kept.swap(kept_);
    any_.store(false, std::memory_order_relaxed);
  }
  for (const Kept& k : kept) {
    if (k.kind == Kind::kClear) con.Clear();
    if (k.kind == Kind::kPrint) con.Print(k.text);
    if (k.kind == Kind::kDiagnostic) con.Diagnostic(k.text);
  }
}

}  // namespace kav
