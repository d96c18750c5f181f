// kavelor: converts the outlines of a SCASM scenery file into an assembler
// file of land/water-mask macros.
#include <csignal>

#include "clip/finish_pool.h"
#include "driver/startup.h"

int main() {
  // A file-size limit must end the run with a message, not kill it.
  std::signal(SIGXFSZ, SIG_IGN);
  kav::StdConsole console;
  kav::FileTable files(".");
  // Outlines are finished beside the statement loop on the cores there are.
  return kav::RunTool(console, files, kav::DefaultHandlers(),
                      [](kav::State& s) { s.FinishThreads = kav::FinishPool::ThreadsHere(); });
}
