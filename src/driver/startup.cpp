#include "driver/startup.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <sys/stat.h>

#include "clip/finish_pool.h"
#include "driver/run_error.h"
#include "driver/text.h"
#include "lwm/templates.h"

namespace kav {

namespace {

const char* const kBanner[] = {
    "",
    "     Programm     KAVELOR     by the KAVELOR developers",
    "                         1.02.2005",
    "",
    "    Translates SCASM-Polys  to ASM - Assembler - Files",
    "       witch can be  compiled by the MS-BGLC-Programm    ",
    "            ",
    "   ",
    "",
    "     output is to  File  OUTPUT.ASM or OUTPUTx.ASM",
    "     =======                      ==========",
    "",
    "      Mail to:   no mail address; see README.md",
    " look for new versions at:   the project's README.md",
    "",
    "",
};

// Typed answers lose surrounding blanks; a file name also loses one pair of
// surrounding double quotes, as file managers add them when pasting paths.
std::string Trim(std::string s) {
  auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::string FileNameAnswer(std::string s) {
  s = Trim(std::move(s));
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = Trim(s.substr(1, s.size() - 2));
  return s;
}

bool Exists(const FileTable& files, const std::string& name) {
  struct stat st;
  return ::lstat(files.PathOf(name).c_str(), &st) == 0 || errno != ENOENT;
}

// Runs the start-up and the statement loop; returns the exit status. The
// work files are locked from before TEMP.TMP is emptied to the end of the
// run, by lock.
int StartUp(State& s, const Handlers& handlers, WorkFolderLock& lock) {
  s.con.Clear();
  SetStartingValues(s);
  InitTemplates(s);
  for (const char* line : kBanner) PrintLine(s.con, line);
  s.Answer = Prompt(s.con, "Continue ");
  if (!Trim(s.Answer).empty() && Lower(Trim(s.Answer).substr(0, 1)) == "n") return 0;

  s.con.Clear();
  s.InFileName = FileNameAnswer(Prompt(s.con, "Name the SCASM-File "));
  if (s.InFileName.empty()) throw RunError("no SCASM file named");
  lock.Take(s.files, kFirstTemp);
  s.files.Create(kTempFile, kFirstTemp);
  std::string err;
  if (!s.files.TryOpenRead(kInputFile, s.InFileName, &err))
    throw RunError(s.InFileName + ": cannot open for reading: " + err);
  s.files.Close(kInputFile);
  PrintLine(s.con, "");
  s.files.OpenRead(kInputFile, s.InFileName);
  if (!ChooseOutputName(s))
    throw RunError("OUTPUT.ASM and OUTPUT1.ASM to OUTPUT98.ASM all exist; "
                   "move some of them away and run again");
  StatementLoop(s, handlers);
  return 0;
}

}  // namespace

bool ChooseOutputName(State& s) {
  // A name is free only when no file of that name exists: an existing output
  // that merely cannot be read is never emptied.
  for (int counter = 0; counter <= 98; ++counter) {
    s.OutName = "OUTPUT" + (counter == 0 ? std::string() : std::to_string(counter)) + ".ASM";
    if (!Exists(s.files, s.OutName)) return true;
  }
  return false;
}

int RunTool(Console& con, FileTable& files, const Handlers& handlers,
            const std::function<void(State&)>& prepare) {
  State s(con, files);
  if (prepare) prepare(s);
  WorkFolderLock lock;
  try {
    return StartUp(s, handlers, lock);
  } catch (const RunError& e) {
    con.Diagnostic(std::string("kavelor: error: ") + e.what());
  } catch (const std::exception& e) {
    con.Diagnostic(std::string("kavelor: internal error: ") + e.what());
  }
  // Every file keeps what was written to it until the failure, also what
  // still waited in a buffer; that is written while the work files are
  // still locked.
  std::string err;
  if (!files.CloseAllAfterFailure(&err)) con.Diagnostic("kavelor: error: " + err);
  return 1;
}

int RunTool(Console& con, FileTable& files) {
  // Outlines are finished beside the statement loop on the cores there are.
  return RunTool(con, files, DefaultHandlers(),
                 [](State& s) { s.FinishThreads = FinishPool::ThreadsHere(); });
}

}  // namespace kav
