// Shared test doubles: a scripted console, a scratch folder per test and a
// conversion state that works in it.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/convert.h"
#include "driver/state.h"
#include "platform/console.h"
#include "platform/disk_files.h"
#include "platform/work_files.h"

namespace kav::test {

// The files a run writes in its folder.
inline constexpr const char* kRunFiles[] = {"OUTPUT.ASM", kFirstTemp, kSecondTemp, kThirdTemp};

// Answers prompts from a script (end of script reads as ""), records
// everything printed, every diagnostic line and the number of lines read.
class ScriptConsole : public Console {
 public:
  explicit ScriptConsole(std::vector<std::string> answers = {})
      : answers_(answers.begin(), answers.end()) {}
  void Clear() override { out += "<CLS>"; }
  void Print(std::string_view text) override { out += text; }
  std::string ReadLine() override {
    ++reads;
    if (answers_.empty()) return "";
    std::string a = answers_.front();
    answers_.pop_front();
    return a;
  }
  void Diagnostic(std::string_view line) override { diagnostics.emplace_back(line); }

  std::string out;
  std::vector<std::string> diagnostics;
  // Lines read so far.
  int reads = 0;

 private:
  std::deque<std::string> answers_;
};

// A fresh, empty folder, removed again when the test ends.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// A conversion state with starting values and templates set, whose files
// live in a scratch folder.
struct StateFixture {
  StateFixture();
  ScratchDir dir;
  ScriptConsole con;
  DiskFileTable files;
  State s;
};

// Calls change, which alters the file at path, and gives the file back the
// time of its last change from before, to the system's full precision (the
// time std::filesystem sets on Windows is cut to whole seconds).
void KeepingFileTime(const std::filesystem::path& path, const std::function<void()>& change);

// Splits file contents at CR LF; fails the calling test on a bare LF.
std::vector<std::string> CrLfLines(const std::string& bytes);
// Whether a diagnostic line starts with start.
bool HasDiagnostic(const ScriptConsole& con, const std::string& start);
std::string ReadFile(const std::filesystem::path& p);

}  // namespace kav::test

// Skips the rest of a test on Windows, naming what it needs that Windows
// has not; the test stays in the suite and runs everywhere else.
#ifdef _WIN32
#define KAVELOR_SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << (why)
#else
#define KAVELOR_SKIP_ON_WINDOWS(why) static_cast<void>(why)
#endif

namespace kav::test {

// Converts the input file "in.sca" holding input in dir, as the dialogue
// does once it has the file name: the console gets no banner and no
// prompts, the final pause reads "".
struct RunResult {
  int status = -1;
  std::string console;
  std::vector<std::string> diagnostics;
};
// The phases of a run after its statements, in the order the run has them:
// the outlines finished, the output assembled, the report printed.
void FinishRun(State& s);
// The run of an input opened in s (OpenInput): its output OutName is
// created, every statement read in the loop and the run finished.
void RunStatements(State& s, const Handlers& h);

// hooks are those of the run (driver/convert.h).
RunResult RunConversion(const ScratchDir& dir, const std::string& input,
                        const RunHooks& hooks = {});
// The same with finish_threads threads finishing outlines beside the loop.
RunResult RunConversion(const ScratchDir& dir, const std::string& input, int finish_threads,
                        const RunHooks& hooks = {});

// A conversion in a scratch folder of its own and the run's files it left
// (those of kRunFiles that exist), by name.
struct ConvertedRun {
  RunResult run;
  std::map<std::string, std::string> files;
};
ConvertedRun ConvertInScratch(const std::string& input, int finish_threads,
                              const RunHooks& hooks = {});

// A child process with a file-size limit (as a full disk would set one):
// body fills the report, which comes back through a pipe, and returns the
// status. The size signal is ignored there as the tool's main does, so the
// write itself reports the failure. Windows has neither fork nor file-size
// limits: there body runs in the test's own process, and only without a
// limit (tests that need one skip on Windows, see KAVELOR_SKIP_ON_WINDOWS).
using FileSizeLimit = std::uint64_t;
inline constexpr FileSizeLimit kNoFileLimit = ~FileSizeLimit{0};
#ifdef _WIN32
inline constexpr bool kHaveFileSizeLimits = false;
#else
inline constexpr bool kHaveFileSizeLimits = true;
#endif
struct ChildResult {
  int status = -1;
  std::string report;
};
void LimitFileSize(FileSizeLimit limit);
ChildResult InLimitedChild(FileSizeLimit limit, const std::function<int(std::string&)>& body);

// A water triangle 60 km across in one RefPoint block: its records fill
// TEMP.TMP beyond one write buffer, and it is finished beside the loop when
// there are finishing threads.
inline constexpr const char* kWideTriangle =
    "; poly water\nRefPoint( rel :a 1 N47.5 E8.5 )\n"
    "RRStart( 6 32 -30000 0 -30000 )\nRoadCont( 30000 0 -30000 )\nRoadCont( 0 0 30000 )\n"
    "RoadCont( -30000 0 -30000 )\n";

}  // namespace kav::test
