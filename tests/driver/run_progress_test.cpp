// The progress line and the summary of a run from the command line on a
// terminal: when they show, what they say, and that they leave the text
// of the run as it is.
#include "driver/run_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/command_line.h"
#include "driver/convert.h"
#include "driver/startup.h"
#include "driver/terminal_screen.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;

// A console that notes, in order and with the time of the fake clock, what
// reaches it; with `terminal` its diagnostic channel is a terminal.
class TerminalConsole : public Console {
 public:
  enum class Kind { kPrint, kDiagnostic, kProgress };
  struct Event {
    Kind kind;
    std::string text;
    double at;
  };
  TerminalConsole(bool terminal, const double* now, std::vector<std::string> answers = {})
      : terminal_(terminal), now_(now), answers_(std::move(answers)) {}
  void Clear() override { Note(Kind::kPrint, "<CLS>"); }
  void Print(std::string_view text) override { Note(Kind::kPrint, text); }
  std::string ReadLine() override {
    if (answers_.empty()) return "";
    std::string answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer;
  }
  void Diagnostic(std::string_view line) override { Note(Kind::kDiagnostic, line); }
  bool DiagnosticIsTerminal() const override { return terminal_; }
  void ProgressLine(std::string_view text) override { Note(Kind::kProgress, text); }

  std::vector<Event> events;

  std::string Printed() const {
    std::string text;
    for (const Event& e : events)
      if (e.kind == Kind::kPrint) text += e.text;
    return text;
  }
  std::vector<std::string> Diagnostics() const {
    std::vector<std::string> lines;
    for (const Event& e : events)
      if (e.kind == Kind::kDiagnostic) lines.push_back(e.text);
    return lines;
  }
  std::vector<Event> ProgressLines() const {
    std::vector<Event> lines;
    for (const Event& e : events)
      if (e.kind == Kind::kProgress && e.text.find_first_not_of(' ') != std::string::npos)
        lines.push_back(e);
    return lines;
  }
  // What a terminal that shows standard output and error alike ends up
  // showing: every line, trailing blanks dropped.
  std::vector<std::string> Screen() const {
    std::string bytes;
    for (const Event& e : events) {
      if (e.kind == Kind::kProgress) bytes += '\r';
      bytes += e.text;
      if (e.kind == Kind::kDiagnostic) bytes += '\n';
    }
    return test::TerminalScreen(bytes);
  }

 private:
  void Note(Kind kind, std::string_view text) { events.push_back({kind, std::string(text), *now_}); }
  bool terminal_;
  const double* now_;
  std::vector<std::string> answers_;
};

// Lakes in blocks of their own, a minute of longitude apart; the statement
// loop reads three lines of each.
std::string ManyLakes(int lakes, const std::string& kind = "; poly water") {
  std::string text;
  for (int k = 0; k < lakes; ++k)
    text += kind + "\nRefPoint( rel :lake 1.0 N47:30:00 E8:" + std::to_string(k) +
            ":00 e= 420 )\nPoints( 1\n  -300 0 -200\n   250 0 -260\n   380 0  150\n"
            "  -120 0  320\n  -350 0   60\n)\n";
  return text;
}

struct ProgressRun {
  ScratchDir dir;
  double now = 0;
  TerminalConsole con;
  int status = -1;
  ProgressRun(const std::string& input, bool terminal, ConvertOptions options)
      : con(terminal, &now) {
    dir.Write("in.sca", input);
    options.progress.clock = [this] { return now += 0.03; };
    status = Convert(con, "in.sca", dir.path(), options);
  }
};

ConvertOptions WithProgress(bool shown) {
  ConvertOptions options;
  options.progress.shown = shown;
  return options;
}

const std::regex kSummary(
    R"(kavelor: (\d+) polygon records? in (\d+) cells?, (\d+) areas? filled; OUTPUT\.ASM ([0-9.]+ (bytes|kB|MB)), [0-9.]+ s)");

TEST(RunProgress, OnATerminalShowsAfterASecondAtMostTenTimesASecond) {
  // A warning half way: the line makes room for it.
  const std::string input = ManyLakes(150) + "RRStart( 6 32 )\n" + ManyLakes(150);
  // The records are counted also where the threads beside the loop write
  // them.
  for (const int threads : {0, 3}) {
    SCOPED_TRACE(threads);
    ConvertOptions without = WithProgress(false), with = WithProgress(true);
    without.finish_threads = with.finish_threads = threads;
    ProgressRun plain(input, false, without);
    ProgressRun shown(input, true, with);
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(shown.status, 0);

    // Standard output gets the same text; the diagnostic channel the same
    // lines and the summary.
    EXPECT_EQ(shown.con.Printed(), plain.con.Printed());
    std::vector<std::string> diagnostics = shown.con.Diagnostics();
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_TRUE(std::regex_match(diagnostics.back(), kSummary)) << diagnostics.back();
    diagnostics.pop_back();
    EXPECT_EQ(diagnostics, plain.con.Diagnostics());
    // The terminal ends up showing what it shows without the line, and the
    // summary line after the report.
    std::vector<std::string> screen = plain.con.Screen();
    screen.back() = shown.con.Diagnostics().back();
    screen.emplace_back();
    EXPECT_EQ(shown.con.Screen(), screen);

    const std::vector<TerminalConsole::Event> lines = shown.con.ProgressLines();
    ASSERT_GE(lines.size(), 5u);
    const std::regex reading(
        R"(kavelor: (\d+)% read, (\d+) outlines?, (\d+) records?, about \d+ s left)");
    int last_share = -1;
    long last_outlines = -1, last_records = -1;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      SCOPED_TRACE(lines[k].text);
      std::smatch m;
      ASSERT_TRUE(std::regex_match(lines[k].text, m, reading));
      EXPECT_GE(lines[k].at, 1.0);
      if (k > 0) {
        EXPECT_GE(lines[k].at - lines[k - 1].at, 0.1 - 1e-9);
      }
      EXPECT_LT(lines[k].text.size(), 80u);
      const int share = std::stoi(m[1]);
      const long outlines = std::stol(m[2]), records = std::stol(m[3]);
      EXPECT_GE(share, last_share);
      EXPECT_GE(outlines, last_outlines);
      EXPECT_GE(records, last_records);
      EXPECT_LE(share, 100);
      EXPECT_LE(outlines, 300);
      last_share = share;
      last_outlines = outlines;
      last_records = records;
    }
    EXPECT_GT(last_share, 50);
    // The last line stays while the outlines are finished and the output is
    // written.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        lines.back().text, m,
        std::regex(R"(kavelor: input read, 300 outlines, (\d+) records; writing OUTPUT\.ASM)")))
        << lines.back().text;
    EXPECT_GE(std::stol(m[1]), last_records);
    const std::string summary_line = shown.con.Diagnostics().back();
    std::smatch summary;
    ASSERT_TRUE(std::regex_match(summary_line, summary, kSummary));
    EXPECT_LE(std::stol(m[1]), std::stol(summary[1]));
  }
}

// On a terminal, every diagnostic line and the end of the run come after
// the text printed before them, with the line taken away first.
TEST(RunProgress, TheLineIsTakenAwayBeforeAnythingElseShows) {
  const std::string input = ManyLakes(150) + "RRStart( 6 32 )\n" + ManyLakes(150);
  ProgressRun shown(input, true, WithProgress(true));
  ASSERT_EQ(shown.status, 0);
  bool on_screen = false;
  for (const TerminalConsole::Event& e : shown.con.events) {
    if (e.kind == TerminalConsole::Kind::kProgress) {
      // A line of blanks and then an empty one take it away.
      on_screen = !e.text.empty() && e.text.find_first_not_of(' ') != std::string::npos;
      continue;
    }
    EXPECT_FALSE(on_screen) << "shown over the line: " << e.text;
  }
  // The dots before the warning show before it.
  const auto warning = std::find_if(shown.con.events.begin(), shown.con.events.end(),
                                    [](const auto& e) { return e.kind == TerminalConsole::Kind::kDiagnostic; });
  ASSERT_NE(warning, shown.con.events.end());
  std::string before;
  for (auto e = shown.con.events.begin(); e != warning; ++e)
    if (e->kind == TerminalConsole::Kind::kPrint) before += e->text;
  EXPECT_EQ(before, "\n" + std::string(150, '.'));
}

TEST(RunProgress, OnlyFromTheCommandLineOnATerminalAndNotQuiet) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // empty: the dialogue
    bool terminal;
    bool summary;
  };
  const Case cases[] = {
      {"command line, terminal", {"in.sca"}, true, true},
      {"command line, file or pipe", {"in.sca"}, false, false},
      {"quiet", {"-q", "in.sca"}, true, false},
      {"dialogue", {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("in.sca", ManyLakes(2));
    double now = 0;
    TerminalConsole con(c.terminal, &now, {"y", "in.sca", ""});
    DiskFileTable files(dir.path());
    const int status = c.args.empty() ? RunTool(con, files) : RunCommandLine(c.args, con, files);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> diagnostics = con.Diagnostics();
    EXPECT_EQ(diagnostics.size(), c.summary ? 1u : 0u);
    if (c.summary) {
      EXPECT_TRUE(std::regex_match(diagnostics[0], kSummary)) << diagnostics[0];
    }
    // A run this short shows no progress line.
    EXPECT_TRUE(con.ProgressLines().empty());
  }
}

// The records, cells and areas of the output file, counted in it.
struct OutputCounts {
  long records = 0, cells = 0, areas = 0;
};

OutputCounts CountOutput(const std::string& output) {
  OutputCounts n;
  std::set<std::string> areas;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("LWMDataAreaDrawPolygons") != std::string::npos) {
      ++n.records;
      const std::size_t third = line.find(',', line.find(',', line.find(',') + 1) + 1);
      areas.insert(line.substr(third));
    } else if (line.rfind("Cellv_", 0) == 0) {
      n.areas += static_cast<long>(areas.size());
      areas.clear();
    } else if (line.find("LWMIndexEntry") != std::string::npos) {
      ++n.cells;
    }
  }
  return n;
}

TEST(RunProgress, TheSummaryCountsWhatTheOutputHolds) {
  struct Case {
    const char* name;
    std::string input;
  };
  const Case cases[] = {
      {"one lake", ManyLakes(1)},
      {"sixty lakes", ManyLakes(60)},
      // A marker word in a kind line makes the assembly read the work
      // files line by line.
      {"kind line with a marker word", ManyLakes(5, "; poly water datamark")},
      {"a wide triangle", test::kWideTriangle},
      {"no record", "RefPoint( rel :a 1 N47 E8 )\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConvertOptions options = WithProgress(true);
    options.progress.first_after = 1e9;
    ProgressRun run(c.input, true, options);
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> diagnostics = run.con.Diagnostics();
    ASSERT_FALSE(diagnostics.empty());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(diagnostics.back(), m, kSummary)) << diagnostics.back();
    const std::string output = run.dir.Read("OUTPUT.ASM");
    const OutputCounts n = CountOutput(output);
    EXPECT_EQ(std::stol(m[1]), n.records);
    EXPECT_EQ(std::stol(m[2]), n.cells);
    EXPECT_EQ(std::stol(m[3]), n.areas);
    EXPECT_EQ(m[4].str(), SizeText(output.size()));
  }
}

TEST(RunProgress, Texts) {
  EXPECT_EQ(DurationText(0.004), "0.00 s");
  EXPECT_EQ(DurationText(0.42), "0.42 s");
  EXPECT_EQ(DurationText(4.25), "4.2 s");
  EXPECT_EQ(DurationText(42.4), "42 s");
  EXPECT_EQ(DurationText(125), "2 min 05 s");
  EXPECT_EQ(TimeLeftText(0.01), "about 1 s left");
  EXPECT_EQ(TimeLeftText(12.2), "about 13 s left");
  EXPECT_EQ(TimeLeftText(150), "about 3 min left");
  EXPECT_EQ(SizeText(1), "1 byte");
  EXPECT_EQ(SizeText(999), "999 bytes");
  EXPECT_EQ(SizeText(2949), "2.9 kB");
  EXPECT_EQ(SizeText(619'800'000), "619.8 MB");
  EXPECT_EQ(SizeText(1'700'000'000), "1.7 GB");
}

}  // namespace
}  // namespace kav
