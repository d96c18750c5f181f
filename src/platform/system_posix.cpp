// The process, its cores and its console on POSIX systems.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/system.h"
#include "platform/utf8_path.h"

namespace kav {

// argc must be at least 1, because the range starts at argv + 1 to leave out the program's name;
// argc 1 gives an empty list.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareProcess() {
  // With the signal ignored, a write beyond the file size limit fails with EFBIG instead of ending
  // the process.
  std::signal(SIGXFSZ, SIG_IGN);
  // open takes the lowest free descriptor, so going upward fills each closed one with its own
  // number, and no file opened later can land on 0 to 2. The access modes are the wrong way round
  // for use, so reading or writing such a stream still fails.
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF)
      ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
}

unsigned long CurrentProcessId() { return static_cast<unsigned long>(::getpid()); }

unsigned UsableCores() {
  unsigned cores = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // The affinity mask counts only the cores this process may use; if the call fails, the hardware
  // count stays, which may be 0.
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    cores = static_cast<unsigned>(CPU_COUNT(&allowed));
  return cores;
}

// Gives t the caller's allowed cores less the one the caller is on: from core 2 with cores 0, 2
// and 3 allowed, t gets 0 and 3. With fewer than two cores t is left as it is.
void SendToAnotherCore(std::thread& t) {
#if defined(__linux__)
  const int here = ::sched_getcpu();
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (here < 0 || ::sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) < 2 ||
      here >= CPU_SETSIZE)
    return;
  CPU_CLR(here, &cores);
  ::pthread_setaffinity_np(t.native_handle(), sizeof cores, &cores);
#else
  (void)t;
#endif
}

void RunOnAnyCore() {
#if defined(__linux__)
  // The cores of the process are those of its first thread.
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(::getpid(), sizeof cores, &cores) == 0)
    ::sched_setaffinity(0, sizeof cores, &cores);
#endif
}

int MakeScratchFolder(const std::string& prefix, std::filesystem::path* folder) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) return ec.value();
  // mkdtemp writes the chosen name over the six X's, so afterwards the string holds the folder it
  // created.
  std::string pattern = Utf8FromPath(temp / PathFromUtf8(prefix + "XXXXXX"));
  if (!::mkdtemp(pattern.data())) return errno;
  *folder = PathFromUtf8(pattern);
  return 0;
}

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void WriteStdout(std::string_view text) {
  NoteStdoutResult(std::fwrite(text.data(), 1, text.size(), stdout) == text.size());
}

void FlushStdout() { NoteStdoutResult(std::fflush(stdout) == 0); }

void WriteStderr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

bool ReadStdinLine(std::string* line) { return ReadStdinBytesLine(line); }

}  // namespace kav
