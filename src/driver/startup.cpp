#include "driver/startup.h"

#include <string>
#include <utility>

#include "clip/finish_pool.h"
#include "platform/text.h"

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

// The dialogue: banner, the Continue prompt and the name of the SCASM file;
// then the conversion of that file, whose report ends with a pause.
int Dialogue(Console& con, FileTable& files, ConvertOptions options) {
  con.Clear();
  for (const char* line : kBanner) PrintLine(con, line);
  const std::string answer = Trim(Prompt(con, "Continue "));
  if (!answer.empty() && Lower(answer.substr(0, 1)) == "n") return 0;

  con.Clear();
  const std::string input = FileNameAnswer(Prompt(con, "Name the SCASM-File "));
  options.pause = true;
  return Convert(con, files, input, options);
}

}  // namespace

int RunTool(Console& con, FileTable& files, const Handlers& handlers,
            const ConvertOptions& options) {
  ConvertOptions run = options;
  run.handlers = handlers;
  return Dialogue(con, files, std::move(run));
}

int RunTool(Console& con, FileTable& files, const Handlers& handlers) {
  ConvertOptions options;
  options.handlers = handlers;
  return Dialogue(con, files, std::move(options));
}

int RunTool(Console& con, FileTable& files) {
  // Outlines are finished beside the statement loop on the cores there are.
  ConvertOptions options;
  options.finish_threads = FinishPool::ThreadsHere();
  return Dialogue(con, files, std::move(options));
}

}  // namespace kav
