// The process, its cores and its console on Windows.
#include "platform/system.h"

#include "platform/windows_error.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/utf8_path.h"

namespace kav {

namespace {

std::string Utf8Of(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring WideOf(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), n);
  return out;
}

// The console behind a standard handle, or null when it is a file or pipe.
HANDLE ConsoleOf(DWORD which) {
  const HANDLE h = ::GetStdHandle(which);
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && h != nullptr && ::GetConsoleMode(h, &mode) ? h : nullptr;
}

void WriteConsoleText(HANDLE console, std::string_view text) {
  const std::wstring wide = WideOf(text);
  DWORD done = 0;
  ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
}

}  // namespace

std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  if (!wide) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8Of(wide[i], static_cast<int>(wcslen(wide[i]))));
  ::LocalFree(wide);
  return args;
}

void PrepareProcess() {
  // The standard streams pass every byte as it is, as on other systems: the
  // dialogue's text and a piped script's answers are the same bytes on both.
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  // The screen is cleared with the terminal sequence a console of Windows 10
  // and later understands once it is asked to.
  if (const HANDLE out = ConsoleOf(STD_OUTPUT_HANDLE)) {
    DWORD mode = 0;
    if (::GetConsoleMode(out, &mode))
      ::SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

unsigned long CurrentProcessId() { return ::GetCurrentProcessId(); }

unsigned UsableCores() {
  DWORD_PTR process = 0, system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned cores = 0;
    for (; process != 0; process &= process - 1) ++cores;
    return cores;
  }
  return std::thread::hardware_concurrency();
}

// The Windows scheduler spreads new threads over the idle cores itself.
void SendToAnotherCore(std::thread&) {}
void RunOnAnyCore() {}

int MakeScratchFolder(const std::string& prefix, std::filesystem::path* folder) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) return ec.value();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name = prefix + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetTickCount64() % 1000000) + "-" +
                             std::to_string(counter++);
    const std::filesystem::path candidate = temp / PathFromUtf8(name);
    if (std::filesystem::create_directory(candidate, ec)) {
      *folder = candidate;
      return 0;
    }
    if (ec) return ec.value();
  }
  return EEXIST;
}

bool StdoutIsTerminal() { return ConsoleOf(STD_OUTPUT_HANDLE) != nullptr; }

bool StderrIsTerminal() { return ConsoleOf(STD_ERROR_HANDLE) != nullptr; }

void WriteStdout(std::string_view text) {
  if (const HANDLE console = ConsoleOf(STD_OUTPUT_HANDLE)) {
    std::fflush(stdout);
    WriteConsoleText(console, text);
    return;
  }
  NoteStdoutResult(std::fwrite(text.data(), 1, text.size(), stdout) == text.size());
}

void FlushStdout() { NoteStdoutResult(std::fflush(stdout) == 0); }

void WriteStderr(std::string_view text) {
  if (const HANDLE console = ConsoleOf(STD_ERROR_HANDLE)) {
    std::fflush(stderr);
    WriteConsoleText(console, text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
}

bool ReadStdinLine(std::string* line) {
  line->clear();
  if (const HANDLE console = ConsoleOf(STD_INPUT_HANDLE)) {
    // Typed text comes as UTF-16, whatever the console's code page.
    std::wstring wide;
    bool any = false;
    for (;;) {
      wchar_t c = 0;
      DWORD got = 0;
      if (!::ReadConsoleW(console, &c, 1, &got, nullptr) || got == 0) break;
      any = true;
      if (c == L'\n') break;
      // Ctrl-Z at the start of a line ends the input, as in cmd.exe.
      if (c == 0x1A && wide.empty()) return false;
      wide.push_back(c);
    }
    if (!wide.empty() && wide.back() == L'\r') wide.pop_back();
    *line = Utf8Of(wide.data(), static_cast<int>(wide.size()));
    return any;
  }
  return ReadStdinBytesLine(line);
}

}  // namespace kav
