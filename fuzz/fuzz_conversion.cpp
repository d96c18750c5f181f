// Runs the whole conversion on arbitrary input bytes in a private scratch
// folder, as the dialogue and the command line run it once they have the
// file name, and checks how every run ends:
//   - no internal error (an exception other than the tool's own RunError);
//   - a run that reports success has written a complete output file that
//     passes CheckOutputInvariants, and has no error on the diagnostic
//     channel;
//   - a run that fails says why on the diagnostic channel and shows no
//     success report;
//   - either way the input file is unchanged and no file but the work files
//     and the output is created;
//   - when the input's only outline reaches beyond its first area and is
//     simple, every area's records cover exactly its part of the area;
//   - a good input run again with a byte of a work file changed between
//     writing and reading it back fails with an error naming that file.
// Each run is bounded: files written in it stop at a size limit (the write
// then fails as on a full disk; for some inputs the limit is small on
// purpose, to test those failures), and a run that hands more points to the
// clipping than a budget allows is abandoned unchecked. Outlines thousands
// of kilometres across are legitimate, but tracing them and writing their
// records cost seconds; the budget keeps the search on inputs it can judge
// within about a second.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "clip/part_check.h"
#include "driver/convert.h"
#include "output_invariants.h"
#include "test_support.h"

namespace {

// Largest file one run may write, in bytes.
constexpr rlim_t kFileSizeLimit = 8u << 20;
// Points one run may hand to the clipping: the traced points of every
// outline.
constexpr long long kClipPointBudget = 60'000;

const char* const kInput = "in.sca";
const char* const kOutput = "OUTPUT.ASM";

// Thrown by the budget hook; deliberately no std::exception, so that it
// passes the tool's own handlers and ends the run at once.
struct OverBudget {};

// The private folder of this process, made at its first use and removed when
// the process exits; a crash leaves it for a look at its files. Held beyond
// the destruction of statics, which comes before the removal.
const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path* dir = [] {
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    // A name of one length whatever the process number: path lengths take
    // part in the coverage, and a fixed-seed run must repeat itself.
    char name[32];
    std::snprintf(name, sizeof name, "kavelor_fuzz_%010ld", static_cast<long>(::getpid()));
    auto* p = new std::filesystem::path(base / name);
    std::filesystem::create_directories(*p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return p;
  }();
  return *dir;
}

// The file-size limit of one run: for one input in four a small one drawn
// from its bytes, so that writes fail at every stage of a run; for the others
// kFileSizeLimit. Never below the input's own size, so that the fuzzer can
// still save the input when the run crashes.
rlim_t FileSizeFor(const std::string& input) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : input) h = (h ^ c) * 16777619u;
  if ((h & 3) != 0) return kFileSizeLimit;
  return std::max<rlim_t>(256 + (h >> 8) % 16384, input.size());
}

// Lowers the soft file-size limit for the lifetime of the object. A write
// beyond it must fail with an error, as in the tool, so the size signal is
// ignored meanwhile (the fuzzer itself would take it for a crash).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit rl = saved_;
    if (rl.rlim_max == RLIM_INFINITY || rl.rlim_max > limit) rl.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &rl);
    ::sigaction(SIGXFSZ, nullptr, &saved_action_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, nullptr);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::sigaction(SIGXFSZ, &saved_action_, nullptr);
  }

 private:
  rlimit saved_{};
  struct sigaction saved_action_ {};
};

[[noreturn]] void Fault(const std::string& what, const kav::test::ScriptConsole& con) {
  std::fprintf(stderr, "fault: %s\n", what.c_str());
  for (const auto& d : con.diagnostics) std::fprintf(stderr, "  diagnostic: %s\n", d.c_str());
  std::fprintf(stderr, "  console (last 400 bytes): %s\n",
               con.out.substr(con.out.size() > 400 ? con.out.size() - 400 : 0).c_str());
  std::abort();
}

// The run of a good input once more, with one byte of the first work file
// it reads back changed in place before it is read, keeping the file's size
// and time, as another program might: the run must fail and name the file.
void ChangedWorkFileStopsTheRun(const std::filesystem::path& dir, const std::string& input) {
  for (auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename() != kInput) std::filesystem::remove(entry.path());
  std::uint32_t h = 2166136261u;
  for (unsigned char c : input) h = (h ^ c) * 16777619u;
  kav::test::ScriptConsole con;
  std::string changed;
  kav::DiskFileTable files(dir);
  files.OnOpenRead([&](const std::string& name) {
    const std::filesystem::path p = dir / name;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    if (!changed.empty() || name == kInput || ec || size == 0) return;
    const auto time = std::filesystem::last_write_time(p, ec);
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    const auto at = static_cast<std::streamoff>(h % size);
    char c = 0;
    f.seekg(at);
    f.get(c);
    f.seekp(at);
    f.put(static_cast<char>(c ^ (1 + (h >> 8) % 255)));
    f.close();
    std::filesystem::last_write_time(p, time, ec);
    changed = name;
  });
  const kav::ConvertOptions defaults;
  const int status = kav::Convert(con, files, kInput, defaults);
  if (changed.empty()) return;
  const std::string expected = "kavelor: error: " + changed +
                               ": changed by another program since this run wrote it: its bytes "
                               "differ from those written";
  if (status != 1 || con.diagnostics.empty() || con.diagnostics.back() != expected)
    Fault("a changed " + changed + " was not reported as changed", con);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto dir = ScratchFolder();
  // Made again each time: a cleaner of the shared memory folder may have
  // taken it between two runs.
  std::filesystem::create_directories(dir);
  for (auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry);
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream in(dir / kInput, std::ios::binary);
    in.write(input.data(), static_cast<std::streamsize>(input.size()));
  }

  kav::test::ScriptConsole con;
  kav::test::ScriptConsole beside;
  std::map<std::string, std::string> in_turn;
  int status_beside = -1;
  long long points = 0;
  // The traced points of every outline finished, and whether it reached
  // beyond its first area.
  std::vector<std::pair<std::vector<kav::test::UnitPt>, bool>> traces;
  // The budget counts the points of the run in turn, in the one thread
  // that traces.
  kav::RunHooks budget;
  budget.clip_point = [&points](const kav::OutlineClip&) {
    if (++points > kClipPointBudget) throw OverBudget{};
  };
  budget.outline_finished = [&traces](const kav::OutlineClip& st, int) {
    std::vector<kav::test::UnitPt> ring;
    for (std::size_t k = 0; k < st.traced.TraceX.size(); ++k) {
      const kav::test::UnitPt p{st.traced.TraceX[k], st.traced.TraceY[k]};
      if (ring.empty() || ring.back().x != p.x || ring.back().y != p.y) ring.push_back(p);
    }
    while (ring.size() > 1 && ring.back().x == ring.front().x && ring.back().y == ring.front().y)
      ring.pop_back();
    traces.push_back({ring, st.clip.TraceLeft != 0});
  };
  int status = -1;
  {
    FileSizeLimit limit(FileSizeFor(input));
    kav::DiskFileTable files(dir);
    try {
      kav::ConvertOptions options;
      options.hooks = budget;
      status = kav::Convert(con, files, kInput, options);
    } catch (const OverBudget&) {
      return 0;
    }
    // Within the budget: the same run again with finishing threads, which
    // do the same work (the budget counts in one thread only).
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name == kInput) continue;
      in_turn[name] = kav::test::ReadFile(entry.path());
      std::filesystem::remove(entry.path());
    }
    kav::DiskFileTable files_beside(dir);
    kav::ConvertOptions options;
    options.finish_threads = 2;
    status_beside = kav::Convert(beside, files_beside, kInput, options);
  }
  if (status_beside != status || beside.out != con.out || beside.diagnostics != con.diagnostics)
    Fault("finishing threads end the run otherwise", beside);
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != kInput && in_turn.count(name) == 0)
      Fault("finishing threads write " + name, beside);
  }
  for (const auto& [name, bytes] : in_turn)
    if (kav::test::ReadFile(dir / name) != bytes)
      Fault("finishing threads write " + name + " otherwise", beside);

  if (kav::test::HasDiagnostic(con, "kavelor: internal error")) Fault("internal error", con);
  const bool reported = con.out.find("Output is to: " + std::string(kOutput)) != std::string::npos;
  if (status == 0) {
    if (!reported) Fault("success without the run report", con);
    if (kav::test::HasDiagnostic(con, "kavelor: error")) Fault("success with an error message", con);
    const std::string output = kav::test::ReadFile(dir / kOutput);
    auto faults = kav::test::CheckOutputInvariants(output);
    if (!faults.empty()) {
      std::string all;
      for (const auto& f : faults) all += "\n  invariant: " + f;
      Fault("output invariants:" + all, con);
    }
    constexpr std::size_t kSimpleCheckPoints = 1500;
    constexpr long kSimpleCheckAreas = 20000;
    if (traces.size() == 1 && traces[0].second &&
        kav::test::IsSimpleRing(traces[0].first, kSimpleCheckPoints)) {
      const std::string wrong = kav::test::CheckAreaParts(
          traces[0].first, kav::test::OutputRecords(output), kSimpleCheckAreas);
      if (!wrong.empty()) Fault("records of a simple outline: " + wrong, con);
    }
  } else {
    if (!kav::test::HasDiagnostic(con, "kavelor: error: ")) Fault("failure without an error message", con);
    if (reported) Fault("failure with the success report", con);
  }

  static const std::set<std::string> kAllowed = {kInput, "TEMP.TMP", "TEMP$2.TMP", "TEMP$3.TMP",
                                                 kOutput};
  std::error_code gone;
  for (auto& entry : std::filesystem::directory_iterator(dir, gone))
    if (!kAllowed.count(entry.path().filename().string()))
      Fault("unexpected file " + entry.path().filename().string(), con);
  if (kav::test::ReadFile(dir / kInput) != input) Fault("input file changed", con);
  if (status == 0) ChangedWorkFileStopsTheRun(dir, input);
  return 0;
}
