// A console for a thread that must not print: what it is given to print,
// the screen clears and the diagnostic lines are kept, in order, until the
// thread that owns the real console passes them on there. It reads no
// answer: a line read is the end of input.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace kav {

class QueuedConsole : public Console {
 public:
  void Clear() override;
  void Print(std::string_view text) override;
  std::string ReadLine() override { return {}; }
  void Diagnostic(std::string_view line) override;

  // Passes what was kept on to con, in the order it came, and keeps
  // nothing more; at once when nothing was kept.
  void DrainInto(Console& con);

 private:
  enum class Kind { kClear, kPrint, kDiagnostic };
  struct Kept {
    Kind kind;
    std::string text;  // texts printed one after the other are kept as one
  };
  void Keep(Kind kind, std::string_view text);

  std::mutex m_;
  std::vector<Kept> kept_;
  std::atomic<bool> any_ = false;  // kept_ holds something
};

}  // namespace kav
