/*
 * Turns the program's arguments into an exit status. An empty list goes to the dialogue; otherwise
 * one pass from left to right fills a ConvertOptions and a list of input names, and ends at the
 * first help, version or bad option it meets. The number of inputs is checked only after that
 * pass, and Convert starts only when exactly one name was given.
 */
#include "driver/command_line.h"

#include <string>

#include "clip/finish_pool.h"
#include "driver/convert.h"
#include "driver/startup.h"

namespace kav {

namespace {

// A bad command line: the error and the usage on standard error.
int Misuse(Console& con, const std::string& why) {
  con.Diagnostic("kavelor: error: " + why);
  for (const std::string& line : UsageLines()) con.Diagnostic(line);
  return 2;
}

}  // namespace

const std::vector<std::string>& UsageLines() {
  static const std::vector<std::string> lines = {
      "usage: kavelor                     ask for the SCASM file (the dialogue)",
      "       kavelor [OPTIONS] FILE.sca  convert FILE.sca without questions",
      "",
      "Writes OUTPUT.ASM, or the first free OUTPUTn.ASM, in the current folder,",
      "with the work files TEMP.TMP, TEMP$2.TMP and TEMP$3.TMP.",
      "",
      "  -o, --output NAME  write the output to NAME instead; an existing NAME",
      "                     is refused",
      "  -f, --force        with -o: overwrite NAME when it exists",
      "  -q, --quiet        print only warnings and errors",
      "  -h, --help         show this usage and exit",
      "      --version      show the version and exit",
      "",
      "Exit status: 0 after a finished run, 1 after a failed one, 2 after a bad",
      "command line.",
  };
  return lines;
}

int RunCommandLine(const std::vector<std::string>& args, Console& con, FileTable& files) {
  if (args.empty()) return RunTool(con, files);

  ConvertOptions options;
  std::vector<std::string> inputs;
  bool options_end = false;
  // Returns 0 once the name is stored and Misuse's 2 when it is empty, so the callers below leave
  // only on an error. When the option is repeated, the last name wins.
  auto output_name = [&](const std::string& option, const std::string& name) {
    if (name.empty()) return Misuse(con, option + " needs a file name");
    options.output_name = name;
    return 0;
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // An empty argument and a lone "-" are shorter than two characters and so count as input
    // names.
    if (options_end || a.size() < 2 || a[0] != '-') {
      inputs.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (a == "-h" || a == "--help") {
      for (const std::string& line : UsageLines()) PrintLine(con, line);
      return 0;
    } else if (a == "--version") {
      PrintLine(con, std::string("kavelor ") + kToolVersion);
      return 0;
    } else if (a == "-q" || a == "--quiet") {
      options.quiet = true;
    } else if (a == "-f" || a == "--force") {
      options.overwrite = true;
    } else if (a == "-o" || a == "--output") {
      if (k + 1 == args.size()) return Misuse(con, a + " needs a file name");
      // The next argument is taken whatever it looks like: "-o -q" names the output "-q" and does
      // not set quiet.
      if (int status = output_name(a, args[++k])) return status;
    } else if (a.rfind("--output=", 0) == 0) {
      if (int status = output_name("--output", a.substr(9))) return status;
    } else if (a.rfind("-o", 0) == 0) {
      // The bare "-o" is handled above, so at least one character follows here: "-oA.ASM" gives
      // "A.ASM", but "-o=A.ASM" gives "=A.ASM".
      if (int status = output_name("-o", a.substr(2))) return status;
    } else {
      return Misuse(con, "unknown option " + a);
    }
  }
  if (inputs.empty()) return Misuse(con, "no SCASM file named");
  if (inputs.size() > 1)
    return Misuse(con, "one SCASM file at a time, not " + std::to_string(inputs.size()) + " (" +
                           inputs[0] + ", " + inputs[1] + (inputs.size() > 2 ? ", ...)" : ")"));
  // Outlines are finished beside the statement loop on the cores there are.
  options.finish_threads = FinishPool::ThreadsHere();
  // Convert still shows progress only without quiet and when the diagnostic channel is a terminal.
  options.progress.shown = true;
  return Convert(con, files, inputs[0], options);
}

}  // namespace kav
