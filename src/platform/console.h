// The text console of the dialogue: clear screen, print, read a typed line.
// Diagnostics (warnings and error reports) go to a separate channel so that
// the dialogue text on standard output stays exactly as the users know it.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace kav {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Clear() = 0;
  // Prints text with no line break of its own.
  virtual void Print(std::string_view text) = 0;
  // Reads one typed line without its line end; end of input reads as "".
  virtual std::string ReadLine() = 0;
  // One line on the diagnostic channel (standard error).
  virtual void Diagnostic(std::string_view line) = 0;
  // Whether the diagnostic channel is a terminal, on which a line can be
  // rewritten in place.
  virtual bool DiagnosticIsTerminal() const { return false; }
  // On the diagnostic channel: a carriage return, then text, no line end;
  // so text takes the place of the text written there before.
  virtual void ProgressLine(std::string_view text) { (void)text; }
};

// The process console: standard input, output and error. The screen is
// cleared only when standard output is a terminal.
class StdConsole : public Console {
 public:
  StdConsole();
  ~StdConsole() override;
  void Clear() override;
  void Print(std::string_view text) override;
  std::string ReadLine() override;
  void Diagnostic(std::string_view line) override;
  bool DiagnosticIsTerminal() const override;
  void ProgressLine(std::string_view text) override;

 private:
  bool tty_;
};

// Another console for a thread beside the one that owns it: each call
// reaches it whole, one at a time, with every byte as it was given.
class LockedConsole : public Console {
 public:
  explicit LockedConsole(Console& con) : con_(con) {}
  void Clear() override;
  void Print(std::string_view text) override;
  std::string ReadLine() override;
  void Diagnostic(std::string_view line) override;
  bool DiagnosticIsTerminal() const override;
  void ProgressLine(std::string_view text) override;

 private:
  Console& con_;
  mutable std::mutex m_;
};

void PrintLine(Console& con, std::string_view text);
// Prints text followed by "? " and returns the typed answer.
std::string Prompt(Console& con, std::string_view text);
// A prompt with empty text: "? " alone, the answer ignored.
void Pause(Console& con);

}  // namespace kav
