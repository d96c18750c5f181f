#include "driver/convert.h"

#include <cerrno>
#include <exception>
#include <optional>
#include <string>

#include "driver/name_hint.h"
#include "driver/run_phases.h"
#include "platform/disk_files.h"
#include "platform/os_file.h"
#include "platform/run_error.h"
#include "lwm/templates.h"
#include "platform/work_files.h"

namespace kav {

namespace {

// The console as a run sees it: quiet drops every console text but the
// diagnostics; without pauses nothing is read, every answer is empty.
class RunConsole : public Console {
 public:
  RunConsole(Console& inner, bool quiet, bool reads) : inner_(inner), quiet_(quiet), reads_(reads) {}
  void Clear() override {
    if (!quiet_) inner_.Clear();
  }
  void Print(std::string_view text) override {
    if (!quiet_) inner_.Print(text);
  }
  std::string ReadLine() override { return reads_ ? inner_.ReadLine() : std::string(); }
  void Diagnostic(std::string_view line) override { inner_.Diagnostic(line); }

 private:
  Console& inner_;
  bool quiet_;
  bool reads_;
};

// 0 when a file of that name exists (a symbolic link counts, whatever it
// points to), ENOENT when none does, or why it cannot be told.
int Existence(const FileTable& files, const std::string& name) {
  FileFacts facts;
  return FactsOfPath(files.PathOf(name), false, &facts);
}

// A name is taken when a file of that name exists, and also when that
// cannot be told: an existing file that merely cannot be looked at is never
// emptied.
bool Exists(const FileTable& files, const std::string& name) {
  return Existence(files, name) != ENOENT;
}

// Whether two names of the folder name one file: the same path, or the
// same file on disk.
bool SameFile(const FileTable& files, const std::string& a, const std::string& b) {
  const std::filesystem::path pa = files.PathOf(a), pb = files.PathOf(b);
  if (pa.lexically_normal() == pb.lexically_normal()) return true;
  FileFacts fa, fb;
  return FactsOfPath(pa, true, &fa) == 0 && FactsOfPath(pb, true, &fb) == 0 && fa.id == fb.id;
}

// The work files are written over from their first byte: an input that is
// one of them, by its name or through a link, would be destroyed before it
// was read. Checked once the lock is held, before any work file is written.
void RefuseInputAsWorkFile(const FileTable& files, const std::string& input) {
  for (const char* work : {kFirstTemp, kSecondTemp, kThirdTemp})
    if (SameFile(files, input, work))
      throw RunError(input + ": is the work file " + work +
                     " of the run, which the run writes over; copy it to another name and "
                     "convert that");
}

// An input that is a pipe would be read twice (checked, then converted)
// and waits without a word for a program to write into it.
void RefusePipeInput(const FileTable& files, const std::string& input) {
  FileFacts facts;
  if (FactsOfPath(files.PathOf(input), true, &facts) == 0 && facts.pipe)
    throw RunError(input + ": is a pipe, not a file; save what it carries to a file and convert that");
}

// A named output may be neither the input nor a work file, which the run
// reads while it writes the output; an existing file is emptied only when
// the caller allows it.
void TakeOutputName(State& s, const ConvertOptions& options) {
  const std::string& name = options.output_name;
  for (const char* work : {kFirstTemp, kSecondTemp, kThirdTemp})
    if (SameFile(s.io.files, name, work))
      throw RunError(name + ": is a work file of the run; name another output file");
  if (SameFile(s.io.files, name, s.out.InFileName))
    throw RunError(name + ": is the input file; name another output file");
  if (!options.overwrite) {
    const int err = Existence(s.io.files, name);
    // A device or a pipe (/dev/null, /dev/stdout) takes the output without
    // losing anything; only a file would be written over.
    FileFacts facts;
    const bool device =
        FactsOfPath(s.io.files.PathOf(name), true, &facts) == 0 && !facts.regular && !facts.folder;
    if (err == 0 && !device)
      throw RunError(name + ": exists already; it is overwritten only with --force");
    if (err != 0 && err != ENOENT)
      throw RunError(name + ": cannot be used as the output: " + ErrorText(err));
  }
  s.settings.OutName = name;
}

// Everything before the first statement: the starting values and
// templates, the work-folder lock (held from before TEMP.TMP is emptied to
// the end of the run, by lock), the checks of the input, the output name
// and the output file.
void PrepareRun(State& s, const std::string& input, const ConvertOptions& options,
                WorkFolderLock& lock) {
  SetStartingValues(s.grid, s.io.book);
  InitTemplates(s.io.tpl);
  s.out.InFileName = input;
  if (s.out.InFileName.empty()) throw RunError("no SCASM file named");
  lock.Take(s.io.files, kFirstTemp);
  RefuseInputAsWorkFile(s.io.files, s.out.InFileName);
  s.io.files.CreateWorkFile(kRecordsFile, kFirstTemp);
  RefusePipeInput(s.io.files, s.out.InFileName);
  std::string err;
  if (!s.io.files.TryOpenRead(kInputFile, s.out.InFileName, &err))
    throw RunError(s.out.InFileName + ": cannot open for reading: " + err +
                   DidYouMean(s.io.files.Dir(), s.out.InFileName));
  s.io.files.Close(kInputFile);
  PrintLine(s.io.con, "");
  s.io.files.OpenRead(kInputFile, s.out.InFileName);
  if (!options.output_name.empty())
    TakeOutputName(s, options);
  else if (!ChooseOutputName(s))
    throw RunError("OUTPUT.ASM and OUTPUT1.ASM to OUTPUT98.ASM all exist; "
                   "move some of them away and run again");
  s.io.files.Create(kOutputFile, s.settings.OutName);
}

// The run, phase by phase.
void RunPhases(State& s, const std::string& input, const ConvertOptions& options,
               WorkFolderLock& lock) {
  PrepareRun(s, input, options, lock);
  WithFinishers(s, [&] {
    ReadStatements(s, options.handlers);
    FinishOutlines(s);
  });
  const std::uint64_t output_bytes = AssembleFiles(s);
  ReportRun(s, output_bytes);
}

}  // namespace

bool ChooseOutputName(State& s) {
  // A name is free only when no file of that name exists: an existing output
  // that merely cannot be read is never emptied.
  for (int counter = 0; counter <= 98; ++counter) {
    s.settings.OutName =
        "OUTPUT" + (counter == 0 ? std::string() : std::to_string(counter)) + ".ASM";
    if (!Exists(s.io.files, s.settings.OutName)) return true;
  }
  return false;
}

int Convert(Console& con, FileTable& files, const std::string& input,
            const ConvertOptions& options) {
  std::optional<RunProgress> progress;
  if (options.progress.shown && !options.quiet && con.DiagnosticIsTerminal())
    progress.emplace(con, options.progress);
  RunConsole run_con(progress ? *progress : con, options.quiet, options.pause && !options.quiet);
  State s(run_con, files);
  if (progress) {
    s.Progress = &*progress;
    s.io.RecordTally = &progress->RecordTally();
  }
  s.settings.FinishThreads = options.finish_threads;
  s.settings.PauseAfterReport = options.pause && !options.quiet;
  s.hooks.OnOutlineFinished = options.hooks.outline_finished;
  s.hooks.OnClipPoint = options.hooks.clip_point;
  s.clip.FillEnclosed = options.hooks.fill_enclosed;
  s.io.threads.FailStart = options.hooks.fail_thread_start;
  WorkFolderLock lock;
  try {
    RunPhases(s, input, options, lock);
    return 0;
  } catch (const RunError& e) {
    run_con.Diagnostic(std::string("kavelor: error: ") + e.what());
  } catch (const std::exception& e) {
    run_con.Diagnostic(std::string("kavelor: internal error: ") + e.what());
  }
  // Every file keeps what was written to it until the failure, also what
  // still waited in a buffer; that is written while the work files are
  // still locked.
  std::string err;
  if (!files.CloseAllAfterFailure(&err)) run_con.Diagnostic("kavelor: error: " + err);
  return 1;
}

int Convert(Console& con, const std::string& input, const std::filesystem::path& folder,
            const ConvertOptions& options) {
  DiskFileTable files(folder);
  return Convert(con, files, input, options);
}

}  // namespace kav
