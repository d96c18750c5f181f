// measure: runs a command and reports its wall time, CPU time, peak
// resident memory and the bytes it read and wrote, children included.
//
//   measure [-o REPORT] CMD ARGS...
//
// The report is one line of key=value pairs (to REPORT, else to standard
// error):
//   wall_s=0.123456 maxrss_kb=2048 wchar=123 rchar=456 status=0 user_s=0.101 sys_s=0.020
// wchar and rchar are the byte counts of the write and read calls of the
// command (from /proc/PID/io, read before the finished child is reaped);
// they are -1 where that file cannot be read. The command's standard
// streams are inherited. The exit status is that of the command. user_s and
// sys_s are the CPU time of the command in user and kernel mode, all its
// threads and waited-for children together.
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The wchar and rchar lines of /proc/PID/io.
void ReadIo(pid_t pid, long long& wchar, long long& rchar) {
  wchar = rchar = -1;
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") wchar = value;
    if (key == "rchar:") rchar = value;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const char* report_path = nullptr;
  if (first + 1 < argc && std::strcmp(argv[first], "-o") == 0) {
    report_path = argv[first + 1];
    first += 2;
  }
  if (first < argc && std::strcmp(argv[first], "--") == 0) ++first;
  if (first >= argc) {
    std::fprintf(stderr, "usage: measure [-o REPORT] CMD ARGS...\n");
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("measure: fork");
    return 2;
  }
  if (pid == 0) {
    execvp(argv[first], argv + first);
    std::fprintf(stderr, "measure: cannot run %s: %s\n", argv[first], std::strerror(errno));
    _exit(127);
  }

  // Wait for the end without reaping, so that the child's I/O counters can
  // still be read; then reap it for its resource usage.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  const auto end = std::chrono::steady_clock::now();
  long long wchar = -1, rchar = -1;
  ReadIo(pid, wchar, rchar);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }

  const double wall = std::chrono::duration<double>(end - start).count();
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  FILE* report = report_path ? std::fopen(report_path, "w") : stderr;
  if (!report) {
    std::perror("measure: report file");
    return 2;
  }
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  std::fprintf(report,
               "wall_s=%.6f maxrss_kb=%ld wchar=%lld rchar=%lld status=%d user_s=%.6f sys_s=%.6f\n",
               wall, usage.ru_maxrss, wchar, rchar, code, seconds(usage.ru_utime),
               seconds(usage.ru_stime));
  if (report != stderr) std::fclose(report);
  return code;
}
