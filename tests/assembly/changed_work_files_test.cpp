// Work files that something else changed while the run had them: the
// assembly reads back only what it wrote, and stops with an error naming
// the file otherwise, never with an internal error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>

#include "driver/startup.h"
#include "output_invariants.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;

const std::string kWide = test::kWideTriangle;

// Stars of water, all in one cell, whose records there are more than a
// cell held in memory may be: the cell is read back from TEMP$3.TMP.
std::string OneCellTooLargeToHold() {
  std::string text;
  char line[64];
  for (int star = 0; star < 700; ++star) {
    text += "; poly water\nRefPoint( rel :b 1 N47.65 E8.6 )\nPoints( 1\n";
    for (int k = 0; k < 2000; ++k) {
      const double r = k % 2 == 0 ? 200 : 60, a = 2 * std::numbers::pi * k / 2000;
      std::snprintf(line, sizeof line, "  %.1f 0 %.1f\n", r * std::cos(a), r * std::sin(a));
      text += line;
    }
    text += ")\n";
  }
  return text;
}
void Rewrite(const std::filesystem::path& p, const std::string& bytes, bool keep_time) {
  auto change = [&] {
    {
      // In place, as an editor that saves over the file does.
      std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
      ASSERT_TRUE(f.is_open());
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::resize_file(p, bytes.size());
  };
  if (keep_time)
    test::KeepingFileTime(p, change);
  else
    change();
}

struct Change {
  const char* name;
  std::function<std::string(const std::string&)> bytes;  // from the file's bytes
  bool keep_time;  // the change keeps the size and time of the file
};

std::string Garbled(const std::string& b, char from, char to) {
  std::string out = b;
  for (char& c : out)
    if (c == from) c = to;
  return out;
}

TEST(ChangedWorkFiles, StopTheRunWithAnErrorNamingTheFile) {
  const Change changes[] = {
      {"junk appended", [](const std::string& b) { return b + "vtpstartcellid\r\n1 2 3 4\r\n"; },
       false},
      {"cut in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }, false},
      {"emptied", [](const std::string&) { return std::string(); }, false},
      {"its last bytes cut", [](const std::string& b) { return b.substr(0, b.size() - 1); },
       false},
      {"line ends removed, size and time kept",
       [](const std::string& b) { return Garbled(b, '\n', ' '); }, true},
      {"digits made nines, size and time kept",
       [](const std::string& b) {
         std::string out = b;
         for (char& c : out)
           if (c >= '0' && c <= '9') c = '9';
         return out;
       },
       true},
      {"all zero bytes, size and time kept",
       [](const std::string& b) { return std::string(b.size(), '\0'); }, true},
      {"blanks made line ends, size and time kept",
       [](const std::string& b) { return Garbled(b, ' ', '\n'); }, true},
      {"one byte changed, size and time kept",
       [](const std::string& b) {
         std::string out = b;
         out[out.size() / 2] = static_cast<char>(out[out.size() / 2] ^ 1);
         return out;
       },
       true},
  };
  // Each point where the run reads a work file back: TEMP.TMP into cells
  // held in memory, or, without threads to hold them, TEMP.TMP into
  // TEMP$2.TMP, TEMP$2.TMP into each cell's TEMP$3.TMP, and that into the
  // output.
  const std::string large = OneCellTooLargeToHold();
  struct Where {
    const char* file;
    bool threads;
    const std::string* input;
  } wheres[] = {
      {"TEMP.TMP", true, &kWide},
      {"TEMP.TMP", false, &kWide},
      {"TEMP$2.TMP", false, &kWide},
      {"TEMP$3.TMP", true, &large},
  };
  for (const Where& w : wheres) {
    for (const Change& c : changes) {
      for (int threads : {0, 2}) {
        SCOPED_TRACE(std::string(w.file) + " " + c.name + (w.threads ? "" : ", no threads") +
                     ", finishing threads: " + std::to_string(threads));
        ScratchDir dir;
        if (w.input == &large && threads > 0) continue;
        dir.Write("in.sca", *w.input);
        test::ScriptConsole con({"y", "in.sca", ""});
        bool changed = false;
        int status = -1;
        {
          FileTable files(dir.path());
          files.OnOpenRead([&](const std::string& name) {
            if (name != w.file || changed) return;
            changed = true;
            const auto p = dir.path() / name;
            Rewrite(p, c.bytes(test::ReadFile(p)), c.keep_time);
          });
          ConvertOptions options;
          options.finish_threads = threads;
          if (!w.threads) options.hooks.fail_thread_start = [](int) { return true; };
          status = RunTool(con, files, DefaultHandlers(), options);
        }
        ASSERT_TRUE(changed) << "the run never read the file back";
        for (const std::string& d : con.diagnostics)
          EXPECT_EQ(d.find("internal error"), std::string::npos) << d;
        if (!c.keep_time) {
          EXPECT_EQ(status, 1);
          ASSERT_FALSE(con.diagnostics.empty());
          EXPECT_EQ(con.diagnostics.back(),
                    std::string("kavelor: error: ") + w.file +
                        ": cannot open for reading: changed by another program since this run "
                        "wrote it");
        } else {
          // Changes that keep the size and time cannot be told from the
          // file's state; its bytes are checked against what was written.
          EXPECT_EQ(status, 1);
          ASSERT_FALSE(con.diagnostics.empty());
          EXPECT_EQ(con.diagnostics.back(),
                    std::string("kavelor: error: ") + w.file +
                        ": changed by another program since this run wrote it: its bytes differ "
                        "from those written");
        }
      }
    }
  }
}

TEST(ChangedWorkFiles, AWorkFileWrittenBesideTheRunStopsItWhenClosed) {
  ScratchDir dir;
  dir.Write("in.sca", kWide);
  test::ScriptConsole con({"y", "in.sca", ""});
  Handlers h = DefaultHandlers();
  // Another program appends to TEMP.TMP while the run writes it.
  h.rr_start = [&, inner = h.rr_start](State& s) {
    std::ofstream(dir.path() / "TEMP.TMP", std::ios::binary | std::ios::app) << std::string(600000, 'x');
    inner(s);
  };
  int status = -1;
  {
    FileTable files(dir.path());
    status = RunTool(con, files, h);
  }
  EXPECT_EQ(status, 1);
  ASSERT_FALSE(con.diagnostics.empty());
  EXPECT_EQ(con.diagnostics.back().rfind("kavelor: error: TEMP.TMP: holds ", 0), 0u)
      << con.diagnostics.back();
  EXPECT_NE(con.diagnostics.back().find("changed by another program during the run"),
            std::string::npos);
}

}  // namespace
}  // namespace kav
