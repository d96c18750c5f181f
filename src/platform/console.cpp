#include "platform/console.h"

#include <unistd.h>

#include <cstdio>

namespace kav {

StdConsole::StdConsole() : tty_(isatty(STDOUT_FILENO) == 1) {}

StdConsole::~StdConsole() { std::fflush(stdout); }

void StdConsole::Clear() {
  if (tty_) Print("\x1b[2J\x1b[H");
}

void StdConsole::Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // On a terminal the progress dots must show as they come.
  if (tty_) std::fflush(stdout);
}

std::string StdConsole::ReadLine() {
  std::fflush(stdout);
  std::string line;
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void StdConsole::Diagnostic(std::string_view line) {
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

bool StdConsole::DiagnosticIsTerminal() const { return isatty(STDERR_FILENO) == 1; }

void StdConsole::ProgressLine(std::string_view text) {
  std::fflush(stdout);
  std::fputc('\r', stderr);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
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

}  // namespace kav
