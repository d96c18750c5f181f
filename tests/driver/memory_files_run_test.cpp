// The phases of a run on files held in memory: the statements read, the
// outlines finished (in turn and beside the loop) and the output assembled
// write the same four files as a run in a folder. The lock, the name checks
// and the work-folder facts need a folder; everything after them does not.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "driver/run_phases.h"
#include "driver/state.h"
#include "driver/statement_loop.h"
#include "lwm/templates.h"
#include "platform/memory_files.h"
#include "platform/work_files.h"
#include "test_support.h"

namespace kav {
namespace {

using Files = std::map<std::string, std::string>;

Files ConvertInMemory(const std::string& input, int threads, test::ScriptConsole& con) {
  MemoryFileTable files;
  files.Store("in.sca", input);
  State s(con, files);
  SetStartingValues(s.grid, s.io.book);
  InitTemplates(s.io.tpl);
  s.out.InFileName = "in.sca";
  s.settings.OutName = "OUTPUT.ASM";
  s.settings.FinishThreads = threads;
  s.settings.PauseAfterReport = false;
  files.CreateWorkFile(kRecordsFile, kFirstTemp);
  files.OpenRead(kInputFile, s.out.InFileName);
  files.Create(kOutputFile, s.settings.OutName);
  WithFinishers(s, [&] {
    ReadStatements(s, DefaultHandlers());
    FinishOutlines(s);
  });
  ReportRun(s, AssembleFiles(s));
  Files out;
  for (const char* name : test::kRunFiles)
    if (auto text = files.TextOf(name)) out[name] = *text;
  return out;
}

TEST(MemoryFilesRun, WritesWhatARunInAFolderWrites) {
  const char* kInputs[] = {KAVELOR_FIXTURES "/coasts/skye.sca", KAVELOR_FIXTURES "/coasts/ruegen.sca",
                           KAVELOR_FIXTURES "/cell_border_lake.sca", KAVELOR_EXAMPLES "/lake.sca"};
  for (const char* name : kInputs) {
    const std::string input = test::ReadFile(name);
    test::ScratchDir dir;
    const test::RunResult disk = test::RunConversion(dir, input, 2);
    ASSERT_EQ(disk.status, 0) << name;
    for (const int threads : {0, 2}) {
      SCOPED_TRACE(std::string(name) + " with " + std::to_string(threads) + " finishing threads");
      test::ScriptConsole con;
      const Files memory = ConvertInMemory(input, threads, con);
      ASSERT_EQ(memory.size(), 4u);
      for (const auto& [file, text] : memory) EXPECT_TRUE(text == dir.Read(file)) << file;
      EXPECT_EQ(con.diagnostics, disk.diagnostics);
    }
  }
}

}  // namespace
}  // namespace kav
