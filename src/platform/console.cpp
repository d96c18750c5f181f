/*
 * Sends dialogue text to standard output and diagnostics to standard error, flushing pending
 * output before a read or a diagnostic so that both appear in order. The locked variant forwards
 * each call under one mutex.
 */
#include "platform/console.h"

#include "platform/system.h"

namespace kav {

StdConsole::StdConsole() : tty_(StdoutIsTerminal()) {}

// Print flushes only on a terminal, so redirected text may still be pending here.
StdConsole::~StdConsole() { FlushStdout(); }

void StdConsole::Clear() {
  if (tty_) Print("\x1b[2J\x1b[H");
}

void StdConsole::Print(std::string_view text) {
  WriteStdout(text);
  // On a terminal the progress dots must show as they come.
  if (tty_) FlushStdout();
}

std::string StdConsole::ReadLine() {
  FlushStdout();
  std::string line;
  ReadStdinLine(&line);
  return line;
}

void StdConsole::Diagnostic(std::string_view line) {
  FlushStdout();
  WriteStderr(std::string(line) + "\n");
}

bool StdConsole::DiagnosticIsTerminal() const { return StderrIsTerminal(); }

void StdConsole::ProgressLine(std::string_view text) {
  FlushStdout();
  // The carriage return erases nothing: "5" written over "90 %" shows "50 %", so a shorter text
  // needs trailing blanks.
  WriteStderr("\r" + std::string(text));
}

void PrintLine(Console& con, std::string_view text) {
  con.Print(text);
  con.Print("\n");
}

std::string Prompt(Console& con, std::string_view text) {
  con.Print(text);
  con.Print("? ");
  return con.ReadLine();
}

void Pause(Console& con) { Prompt(con, ""); }

void LockedConsole::Clear() {
  std::lock_guard<std::mutex> lock(m_);
  con_.Clear();
}

void LockedConsole::Print(std::string_view text) {
  std::lock_guard<std::mutex> lock(m_);
  con_.Print(text);
}

std::string LockedConsole::ReadLine() {
  // Held until the line is typed, so calls from other threads wait that long.
  std::lock_guard<std::mutex> lock(m_);
  return con_.ReadLine();
}

void LockedConsole::Diagnostic(std::string_view line) {
  std::lock_guard<std::mutex> lock(m_);
  con_.Diagnostic(line);
}

bool LockedConsole::DiagnosticIsTerminal() const {
  std::lock_guard<std::mutex> lock(m_);
  return con_.DiagnosticIsTerminal();
}

void LockedConsole::ProgressLine(std::string_view text) {
  std::lock_guard<std::mutex> lock(m_);
  con_.ProgressLine(text);
}

}  // namespace kav
