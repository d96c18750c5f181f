/*
 * Gives the tests scratch directories, a State with starting values, whole conversion runs and
 * child processes under a file-size limit. RunConversion writes the input into a directory,
 * converts it there with a scripted console and returns status and messages; ConvertInScratch also
 * collects the files before its directory is removed. RunStatements instead drives a State the
 * test has prepared, through reading, finishing, assembling and reporting. Helpers that depend on
 * the system have one form for Windows and one for POSIX.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>

#include "driver/run_phases.h"
#include "lwm/templates.h"
#include "platform/system.h"
#include "platform/utf8_path.h"

namespace kav::test {

// The process id keeps test programs running side by side apart, the counter the directories
// within one process. Process ids come round again, so leftovers under the same name are removed
// first.
ScratchDir::ScratchDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("kavelor_test_" + std::to_string(CurrentProcessId()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

// With the error_code a failed removal is ignored; an exception leaving a destructor would end the
// program.
ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  // Binary mode keeps LF and CR LF as given, where text mode on Windows would change them.
  std::ofstream f(path_ / PathFromUtf8(name), std::ios::binary);
  f << bytes;
}

std::string ScratchDir::Read(const std::string& name) const {
  return ReadFile(path_ / PathFromUtf8(name));
}

bool ScratchDir::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / PathFromUtf8(name));
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Members are built in the order of their declaration, so dir has to be declared before files, and
// files before s.
StateFixture::StateFixture() : files(dir.path()), s(con, files) {
  SetStartingValues(s.grid, s.io.book);
  InitTemplates(s.io.tpl);
}

#ifdef _WIN32
void KeepingFileTime(const std::filesystem::path& path, const std::function<void()>& change) {
  auto open = [&] {
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  FILETIME written{};
  HANDLE h = open();
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ::GetFileTime(h, nullptr, nullptr, &written);
  ::CloseHandle(h);
  // No handle is held meanwhile. The file is opened by its path again afterwards, so the old time
  // also reaches a file that change has put in its place.
  change();
  h = open();
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ::SetFileTime(h, nullptr, nullptr, &written);
  ::CloseHandle(h);
}
#else
void KeepingFileTime(const std::filesystem::path& path, const std::function<void()>& change) {
  const auto before = std::filesystem::last_write_time(path);
  change();
  std::filesystem::last_write_time(path, before);
}
#endif

// Splits at CR LF and drops the marks: "a\r\nb\r\n" gives "a" and "b", empty input gives no lines.
// A bare LF or an unended last line fails the test, but its text is still returned for comparison.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto p = bytes.find("\r\n", start);
    if (p == std::string::npos) {
      ADD_FAILURE() << "last line has no CR LF: " << bytes.substr(start);
      lines.push_back(bytes.substr(start));
      break;
    }
    std::string line = bytes.substr(start, p - start);
    EXPECT_EQ(line.find('\n'), std::string::npos) << "bare LF in line: " << line;
    lines.push_back(line);
    start = p + 2;
  }
  return lines;
}

}  // namespace kav::test

#include "driver/convert.h"

namespace kav::test {

namespace {

RunResult Run(const ScratchDir& dir, const std::string& input, ConvertOptions options) {
  dir.Write("in.sca", input);
  ScriptConsole con;
  options.pause = true;
  RunResult r;
  r.status = Convert(con, "in.sca", dir.path(), options);
  r.console = con.out;
  r.diagnostics = con.diagnostics;
  return r;
}

}  // namespace

void RunStatements(State& s, const Handlers& h) {
  s.io.files.Create(kOutputFile, s.settings.OutName);
  ReadStatements(s, h);
  FinishRun(s);
}

void FinishRun(State& s) {
  // Finishing outlines can still write records, so it comes before the files are assembled.
  FinishOutlines(s);
  const std::uint64_t output_bytes = AssembleFiles(s);
  ReportRun(s, output_bytes);
}

RunResult RunConversion(const ScratchDir& dir, const std::string& input, const RunHooks& hooks) {
  ConvertOptions options;
  options.hooks = hooks;
  return Run(dir, input, std::move(options));
}

RunResult RunConversion(const ScratchDir& dir, const std::string& input, int finish_threads,
                        const RunHooks& hooks) {
  ConvertOptions options;
  options.finish_threads = finish_threads;
  options.hooks = hooks;
  return Run(dir, input, std::move(options));
}

ConvertedRun ConvertInScratch(const std::string& input, int finish_threads, const RunHooks& hooks) {
  ScratchDir dir;
  ConvertedRun c;
  c.run = RunConversion(dir, input, finish_threads, hooks);
  // A file the run did not make gets no entry, which keeps it distinct from an empty one.
  for (const char* name : kRunFiles)
    if (dir.Exists(name)) c.files[name] = dir.Read(name);
  return c;
}

#ifdef _WIN32

void LimitFileSize(FileSizeLimit) { ADD_FAILURE() << "Windows has no file-size limit"; }

ChildResult InLimitedChild(FileSizeLimit limit, const std::function<int(std::string&)>& body) {
  if (limit != kNoFileLimit) LimitFileSize(limit);
  ChildResult r;
  try {
    r.status = body(r.report);
  } catch (...) {
    r.report += "\nunexpected exception";
    r.status = 99;
  }
  return r;
}

#else

void LimitFileSize(FileSizeLimit limit) {
  // Soft and hard limit are set alike. An unprivileged process cannot raise the hard limit again,
  // so this belongs in a child.
  const rlim_t l = limit == kNoFileLimit ? RLIM_INFINITY : static_cast<rlim_t>(limit);
  rlimit rl{l, l};
  ::setrlimit(RLIMIT_FSIZE, &rl);
}

ChildResult InLimitedChild(FileSizeLimit limit, const std::function<int(std::string&)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of killing the
    // child.
    LimitFileSize(limit);
    std::string report;
    int status = 99;
    try {
      status = body(report);
    } catch (...) {
      report += "\nunexpected exception";
    }
    // A single write may take only part of the report. The _exit after it skips the exit handlers
    // and stream buffers inherited from the test process.
    for (std::size_t done = 0; done < report.size();) {
      ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(status);
  }
  ::close(fds[1]);
  // Reading to the end comes before waitpid, since a child with a report larger than the pipe
  // would otherwise block while the parent waits for it.
  ChildResult r;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.report.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  // A child ended by a signal gives 128 plus its number, so signal 9 reads as 137.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return r;
}

#endif

bool HasDiagnostic(const ScriptConsole& con, const std::string& start) {
  for (const std::string& d : con.diagnostics)
    if (d.rfind(start, 0) == 0) return true;
  return false;
}

}  // namespace kav::test
