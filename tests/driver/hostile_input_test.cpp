// Whole runs on hostile input: hand-edited, truncated, binary or absurdly
// large files. Each run must end in a defined way within a time limit: a
// finished run reports success and leaves a complete output file, a run
// that cannot finish says why and exits non-zero, and no run touches a file
// other than its input, the work files and its output. Each case runs in a
// child process that an alarm ends, so that a hang fails the case instead
// of stalling the tests.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <numbers>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/startup.h"
#include "output_invariants.h"
#include "test_support.h"

namespace kav {
namespace {

using test::ScratchDir;

// Seconds a case may take; far more than any of them needs, also under
// the sanitizers.
constexpr unsigned kTimeLimit = 120;

// The defaults stand for a run that gave no full report; status and console mean something only
// once ended is true.
struct Outcome {
  bool ended = false;  // false: the alarm ended the run, or it crashed
  int status = -1;
  std::string console;
  std::vector<std::string> diagnostics;
};

// A length-prefixed piece of text, for the pipe from the child.
std::string Framed(const std::string& text) { return std::to_string(text.size()) + ":" + text; }

// Reads the piece that starts at position at and moves at behind it; on false, at stays where it
// was. In "1:05:hello" the first call gives "0" and moves to 3, the second gives "hello" and moves
// to 10, and the third finds no colon and returns false. The length in front lets a text hold
// colons, line ends and NUL bytes itself.
bool Unframe(const std::string& all, std::size_t& at, std::string& text) {
  const std::size_t colon = all.find(':', at);
  if (colon == std::string::npos) return false;
  const std::size_t len = std::stoul(all.substr(at, colon - at));
  if (colon + 1 + len > all.size()) return false;
  text = all.substr(colon + 1, len);
  at = colon + 1 + len;
  return true;
}

// Runs the tool in dir in a child process, answering "y" and file_name;
// file_size limits every file the child writes (0: no limit).
Outcome RunBounded(const ScratchDir& dir, const std::string& file_name,
                   test::FileSizeLimit file_size = 0) {
  // The tool runs in another process, so nothing it sets in memory reaches the test. All results
  // travel in the report string: first the status, then the console text, then one piece for each
  // diagnostic. The parent has to unpack them in that order.
  const test::ChildResult r =
      test::InLimitedChild(file_size > 0 ? file_size : test::kNoFileLimit, [&](std::string& report) {
#ifndef _WIN32
        ::alarm(kTimeLimit);
#endif
        test::ScriptConsole con({"y", file_name, ""});
        DiskFileTable files(dir.path());
        const int status = RunTool(con, files);
        report = Framed(std::to_string(status)) + Framed(con.out);
        for (const std::string& d : con.diagnostics) report += Framed(d);
        // This 0 says only that the child got to its end. The tool's own status, which may well be
        // an error, is the first piece of the report.
        return 0;
      });

  Outcome o;
  std::size_t at = 0;
  std::string status;
  // A child that was killed, or a report that breaks off before the console text is complete,
  // gives an Outcome with ended still false.
  if (r.status != 0 || !Unframe(r.report, at, status) || !Unframe(r.report, at, o.console)) return o;
  o.ended = true;
  o.status = std::stoi(status);
  // The number of diagnostics is not sent; the loop takes pieces until Unframe finds no more.
  for (std::string d; Unframe(r.report, at, d);) o.diagnostics.push_back(d);
  return o;
}

Outcome RunBoundedOn(const ScratchDir& dir, const std::string& input) {
  dir.Write("in.sca", input);
  return RunBounded(dir, "in.sca");
}

bool HasDiagnostic(const Outcome& o, const std::string& part) {
  for (const std::string& d : o.diagnostics)
    if (d.find(part) != std::string::npos) return true;
  return false;
}

// The report line stands for a finished run, so tests of stopped runs check that it is absent.
bool Reported(const Outcome& o) { return o.console.find("Output is to: ") != std::string::npos; }

int CountRecords(const std::string& output) {
  int n = 0;
  for (std::size_t p = 0; (p = output.find("LWMDataAreaDrawPolygons", p)) != std::string::npos; ++p)
    ++n;
  return n;
}

// Lists the folder's own entries, links and subfolders among them, without going down into
// subfolders.
std::set<std::string> Names(const ScratchDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.insert(e.path().filename().string());
  return names;
}

// --- The inputs --------------------------------------------------------

// A pond of some 800 by 700 metres inside area 4, 28 of cell 402, 120.
const char* const kPondHead = "RefPoint( rel :pond 1.0 N47.4990 E8.5034 e= 420 )\n";
const char* const kPondPoints =
    "Points( 1\n"
    "  -400 0 -300\n"
    "   350 0 -380\n"
    "   420 0  200\n"
    "   -50 0  400\n"
    "  -380 0  150\n"
    ")\n";

std::string Pond() { return std::string("; poly water\n") + kPondHead + kPondPoints; }

// The same pond with its reference point changed.
std::string PondAt(const std::string& refpoint) {
  return "; poly water\n" + refpoint + "\n" + kPondPoints;
}

// The north-west corner of area 4, 28 of cell 402, 120, exactly.
const char* const kAreaCorner = "RefPoint( rel :c 1.0 N47.5048828125 E8.49609375 e= 420 )\n";

// The bytes of a literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the NUL that ends the literal, hence the minus 1. Building the string from the
  // pointer alone would stop at the first NUL inside the text.
  return std::string(text, N - 1);
}

std::string DosLines(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A ring of n points of the given radius in metres around the pond's
// reference point.
std::string Ring(int n, double radius) {
  std::string s = std::string("; poly water\n") + kPondHead + "Points( 1\n";
  for (int k = 0; k < n; ++k) {
    // The angles are k/n of a full turn, so the last point lies one step before the first and the
    // start is not repeated. With n = 10000 and a radius of 2000 the points are about 1.26 m
    // apart.
    const double a = 2 * std::numbers::pi * k / n;
    char line[64];
    std::snprintf(line, sizeof line, " %.2f 0 %.2f\n", radius * std::cos(a), radius * std::sin(a));
    s += line;
  }
  return s + ")\n";
}

std::string StatementOverFiveMegabytes() {
  std::string blanks;
  // 2,621,440 rounds of two characters give 5,242,880 blanks and tabs, all between two parameters
  // of a single RRStart on one line.
  for (int k = 0; k < (5 << 20) / 2; ++k) blanks += " \t";
  return std::string("; poly water\n") + kPondHead + "RRStart( 6 32" + blanks +
         "-400 0 -300 )\nRoadCont( 350 0 -380 )\nRoadCont( 420 0 200 )\nRoadCont( -400 0 -300 )\n";
}

// --- The table ---------------------------------------------------------

enum class End { kFinishes, kStops };
// What the diagnostic channel must hold: nothing at all, a given text
// (a warning or the error naming the fault), or anything.
enum class Says { kNothing, kText, kAnything };

// The input is a function, so that the texts of several megabytes are built when their case runs
// and not for the whole table at program start. The record limits are looked at only for runs that
// finish.
struct HostileCase {
  const char* name;
  std::function<std::string()> input;
  End end;
  Says says;
  const char* text;  // for Says::kText
  int min_records;   // records in the output of a finished run
  int max_records;
};

const HostileCase kCases[] = {
    {"an empty file", [] { return std::string(); }, End::kFinishes, Says::kNothing, "", 0, 0},
    {"a file of only comments",
     [] { return std::string("; a\n;poly water\n   ; indented\n;\n;RRStart( 6 32 0 0 0 )\n"); },
     End::kFinishes, Says::kNothing, "", 0, 0},
    {"a single line of 5 MB without a line end", [] { return std::string(5 << 20, 'x'); },
     End::kFinishes, Says::kNothing, "", 0, 0},
    {"a kind comment of 5 MB",
     [] { return "; poly water " + std::string(5 << 20, 'w') + "\n" + kPondHead + kPondPoints; },
     End::kFinishes, Says::kNothing, "", 1, 1},
    {"a statement of 5 MB of blanks and tabs", StatementOverFiveMegabytes, End::kFinishes,
     Says::kNothing, "", 1, 1},
    {"NUL and 0xFF bytes",
     [] {
       // The odd bytes stand in three places: inside the kind comment, on a line of their own
       // between two statements, and after the last line. The pond must still come out as one
       // record.
       return Bytes("; poly water \0\xff\n") + kPondHead +
              Bytes("\xff\xfe\0\0 Road\0Cont( 1 0 1 )\n") + kPondPoints + Bytes("\0\0\0\xff");
     },
     End::kFinishes, Says::kNothing, "", 1, 1},
    {"a Ctrl-Z at the end of a DOS file", [] { return DosLines(Pond()) + "\x1a"; }, End::kFinishes,
     Says::kNothing, "", 1, 1},
    {"a statement never closed within five lines",
     [] { return std::string("; poly water\nRefPoint( rel :a 1 N47.5 E8.5\n1\n2\n3\n4\n5\n6\n"); },
     End::kStops, Says::kText, "in.sca:2: no closing \")\"", 0, 0},
    {"a statement never closed before the end of the input",
     [] { return Pond().substr(0, Pond().size() - 2); }, End::kStops, Says::kText,
     "in.sca:3: the input ends before the closing \")\"", 0, 0},
    {"unbalanced parentheses",
     [] {
       // Doubled, swapped and surplus parentheses. Whether the tool warns about them is left open;
       // the case pins only that the run finishes with one record.
       return std::string(
           "; poly water\nRefPoint( ( rel :pond 1.0 N47.4990 E8.5034 e= 420 ) ) )\n"
           "RRStart( 6 32 -400 0 -300 ) )\nRoadCont( ( 350 0 -380 ) )\nRoadCont( 420 0 200 ))\n"
           "RoadCont ) -50 0 400 (\nRoadLineTo( ( -380 0 150 ) -400 0 -300 )\n");
     },
     End::kFinishes, Says::kAnything, "", 1, 1},
    {"a statement line that begins with its closing parenthesis",
     [] { return Pond() + ")RRStart( 6 32 0 0 0 )\n1\n2\n3\n4\n5\n"; }, End::kStops, Says::kText,
     "in.sca:10: no closing \")\"", 0, 0},
    {"numbers 1e999, -0, nan and 0x1F",
     [] {
       // 1e999, nan and 0x1F count as 0, as the plain spellings in OddSpellingsGiveThePlainOutput
       // show. The vertices are thus 0 -300, 350 0, 0 200, 0 400, -380 0 and again 0 -300, which
       // closes the outline.
       return std::string("; poly water\n") + kPondHead +
              "RRStart( 6 32 1e999 0 -300 )\nRoadCont( 350 0 -0 )\nRoadCont( nan 0 200 )\n"
              "RoadCont( 0x1F 0 400 )\nRoadCont( -380 0 1e999 )\nRoadCont( 1e999 0 -300 )\n";
     },
     End::kFinishes, Says::kNothing, "", 1, 1},
    {"a scale of 1e999, read as 0",
     [] { return PondAt("RefPoint( rel :pond 1e999 N47.4990 E8.5034 e= 420 )"); }, End::kFinishes,
     Says::kNothing, "", 0, 0},
    {"a latitude north of 90 degrees",
     [] { return PondAt("RefPoint( rel :pond 1.0 N95:00:00 E8.5034 e= 420 )"); }, End::kFinishes,
     Says::kText, "reference latitude of 90 degrees or more", 0, 0},
    {"a latitude south of -90 degrees",
     [] { return PondAt("RefPoint( rel :pond 1.0 S100 E8.5034 e= 420 )"); }, End::kFinishes,
     Says::kText, "reference latitude of 90 degrees or more", 0, 0},
    {"a longitude beyond 180 degrees, placed as the grid formulas give it",
     [] { return PondAt("RefPoint( rel :pond 1.0 N47.4990 E200 e= 420 )"); }, End::kFinishes,
     Says::kNothing, "", 1, 4},
    {"a longitude beyond one turn of the globe",
     [] { return PondAt("RefPoint( rel :pond 1.0 N47.4990 W400 e= 420 )"); }, End::kFinishes,
     Says::kText, "outline start vertex lies beyond the globe", 0, 0},
    {"a Points statement with 10 000 points", [] { return Ring(10000, 2000); }, End::kFinishes,
     Says::kNothing, "", 20, 10000},
    {"a RoadLineTo statement over five lines",
     [] {
       // The statement closes on its fifth line, the last one allowed. The parenthesis in the
       // comment on its third line must not close it early, or the last two points would be lost.
       return std::string("; poly water\n") + kPondHead +
              "RRStart( 6 32 -400 0 -300 )\nRoadLineTo( 350 0 -380 ; the first\n 420 0 200\n"
              " -50 0 400 ; a ) in a comment\n -380 0 150\n -400 0 -300 )\n";
     },
     End::kFinishes, Says::kNothing, "", 1, 1},
    {"a scale of 0", [] { return PondAt("RefPoint( rel :pond 0 N47.4990 E8.5034 e= 420 )"); },
     End::kFinishes, Says::kNothing, "", 0, 0},
    {"a scale of 1e6", [] { return PondAt("RefPoint( rel :pond 1e6 N47.4990 E8.5034 e= 420 )"); },
     End::kFinishes, Says::kText, "beyond the globe", 0, 0},
    {"an outline touching its area only in a corner",
     [] {
       // The first point, 0 0 0, is the area's corner itself; the other three lie outside, to the
       // west and north. One record is expected, so the area touched in a single point must not
       // add another.
       return std::string("; poly water\n") + kAreaCorner +
              "Points( 1\n 0 0 0\n -300 0 0\n -300 0 300\n 0 0 300\n)\n";
     },
     End::kFinishes, Says::kNothing, "", 1, 1},
    {"an outline running exactly along an area border",
     [] {
       // Two sides lie on borders: the first runs 3000 m along x = 0, the last back along z = 0.
       // The count is a range, since the case is about the run ending and its output passing the
       // invariants, not about an exact split.
       return std::string("; poly water\n") + kAreaCorner +
              "Points( 1\n 0 0 0\n 0 0 -3000\n -1000 0 -3000\n -1000 0 0\n)\n";
     },
     End::kFinishes, Says::kNothing, "", 3, 20},
    // Faults mended on the way.
    {"an outline going on after a RefPoint far away",
     [] {
       // The second RefPoint comes while the outline is still open and moves the reference 3.504
       // degrees east, from 8.496 to 12. The next vertex is therefore far away, and the long
       // outline has to be split into at least ten records.
       return std::string(
           "RefPoint( rel :a 10 N47.5 E8.496 )\nRRStart( 6 32 0 0 0 )\nRoadCont( 3 0 0 )\n"
           "RefPoint( rel :b 0 N48 E12 )\nRoadCont( 12 0 0 )\n");
     },
     End::kFinishes, Says::kNothing, "", 10, 10000},
    {"318 repeated vertices before a long segment",
     [] {
       // With the 318 repeats below, the start vertex stands 319 times in a row before the first
       // side of any length, which runs 2010 m from x = -10 to x = 2000.
       std::string s = std::string("; poly water\n") + kAreaCorner + "RRStart( 6 32 -10 0 -10 )\n";
       for (int k = 0; k < 318; ++k) s += "RoadCont( -10 0 -10 )\n";
       return s + "RoadCont( 2000 0 -10 )\nRoadCont( 2000 0 -2000 )\nRoadCont( -10 0 -10 )\n";
     },
     End::kFinishes, Says::kNothing, "", 4, 100},
    {"an altitude of more than seven digits",
     [] { return PondAt("RefPoint( rel :pond 1.0 N47.4990 E8.5034 e= 4.2e35 )"); }, End::kFinishes,
     Says::kText, "in.sca:2: altitude of more than seven digits", 1, 1},
};

// GoogleTest finds this overload by argument lookup and names the case in its messages; without
// it, the parameter would be printed as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsInADefinedWay) {
  const HostileCase& c = GetParam();
  ScratchDir dir;
  // The input is built once and kept, so that the file can be compared with it after the run.
  const std::string input = c.input();
  const Outcome o = RunBoundedOn(dir, input);
  ASSERT_TRUE(o.ended) << "no end within " << kTimeLimit << " s, or a crash";

  std::string said;
  for (const std::string& d : o.diagnostics) said += d + "\n";
  // Checked for every case, since an internal error would otherwise pass where any diagnostic is
  // allowed.
  EXPECT_FALSE(HasDiagnostic(o, "internal error")) << said;
  switch (c.says) {
    case Says::kNothing:
      EXPECT_TRUE(o.diagnostics.empty()) << said;
      break;
    case Says::kText:
      EXPECT_TRUE(HasDiagnostic(o, c.text)) << said;
      break;
    case Says::kAnything:
      break;
  }

  if (c.end == End::kFinishes) {
    EXPECT_EQ(o.status, 0) << said;
    EXPECT_NE(o.console.find("Output is to: OUTPUT.ASM"), std::string::npos);
    const std::string output = dir.Read("OUTPUT.ASM");
    // Each broken invariant becomes a failure of its own, so one run shows all of them.
    for (const std::string& fault : test::CheckOutputInvariants(output)) ADD_FAILURE() << fault;
    const int records = CountRecords(output);
    EXPECT_GE(records, c.min_records);
    EXPECT_LE(records, c.max_records);
  } else {
    EXPECT_NE(o.status, 0);
    EXPECT_TRUE(HasDiagnostic(o, "kavelor: error: ")) << said;
    EXPECT_FALSE(Reported(o)) << o.console;
  }

  // The folder held nothing but in.sca before the run, so any other name was made by the run and
  // has to be a work file or the output.
  for (const std::string& name : Names(dir))
    EXPECT_TRUE(name == "in.sca" || name == "TEMP.TMP" || name == "TEMP$2.TMP" ||
                name == "TEMP$3.TMP" || name == "OUTPUT.ASM")
        << name;
  EXPECT_EQ(dir.Read("in.sca"), input) << "the input file changed";
}

// GoogleTest accepts only letters, digits and underscores in these names, so all else is dropped:
// "a scale of 1e6" becomes "ascaleof1e6". Case names must therefore differ in more than blanks and
// punctuation, because duplicates are rejected at start. The cast is needed because isalnum is
// undefined for negative char values.
std::string CaseName(const testing::TestParamInfo<HostileCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, testing::ValuesIn(kCases), CaseName);

// Hostile spellings that must mean the same as a plain one: the output
// file is the same, byte for byte.
TEST(HostileInput, OddSpellingsGiveThePlainOutput) {
  struct Pair {
    const char* what;
    std::string odd, plain;
  } pairs[] = {
      {"a DOS file ending in Ctrl-Z", DosLines(Pond()) + "\x1a", Pond()},
      {"a line of NUL and 0xFF bytes", Pond() + Bytes("\0\xff\0\xff\n"), Pond()},
      {"numbers without a decimal prefix",
       std::string(kPondHead) + "RRStart( 6 32 nan 0 0x1F )\nRoadCont( 1e999 0 300 )\n"
                                "RoadCont( 300 0 -0 )\nRoadCont( inf 0 0 )\n",
       std::string(kPondHead) + "RRStart( 6 32 0 0 0 )\nRoadCont( 0 0 300 )\n"
                                "RoadCont( 300 0 0 )\nRoadCont( 0 0 0 )\n"},
      {"a RoadLineTo over five lines",
       std::string(kPondHead) + "RRStart( 6 32 -400 0 -300 )\nRoadLineTo( 350 0 -380 ; x\n"
                                " 420 0 200\n -50 0 400\n -380 0 150\n -400 0 -300 )\n",
       std::string(kPondHead) +
           "RRStart( 6 32 -400 0 -300 )\n"
           "RoadLineTo( 350 0 -380 420 0 200 -50 0 400 -380 0 150 -400 0 -300 )\n"},
  };
  for (const Pair& p : pairs) {
    // Both runs write a file called OUTPUT.ASM, so each needs its own folder.
    ScratchDir odd, plain;
    const test::RunResult a = test::RunConversion(odd, p.odd);
    const test::RunResult b = test::RunConversion(plain, p.plain);
    ASSERT_EQ(a.status, 0) << p.what;
    ASSERT_EQ(b.status, 0) << p.what;
    const std::string out = plain.Read("OUTPUT.ASM");
    // Two outputs without any record could be equal for the wrong reason.
    EXPECT_GE(CountRecords(out), 1) << p.what;
    EXPECT_EQ(odd.Read("OUTPUT.ASM"), out) << p.what;
  }
}

TEST(HostileInput, KindLineBytesPassThroughUnchanged) {
  ScratchDir dir;
  // The kind line holds a NUL, a 0xFF, a Ctrl-Z and a tab. The Ctrl-Z in mid-line must not end the
  // input, and the whole line has to appear in the output between two DOS line ends.
  const std::string kind = Bytes("; poly water \0\xff\x1a\t end");
  const test::RunResult r = test::RunConversion(dir, kind + "\n" + kPondHead + kPondPoints);
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(dir.Read("OUTPUT.ASM").find("\r\n" + kind + "\r\n"), std::string::npos);
}

TEST(HostileInput, AnAltitudeTooLongForItsFieldLeavesTheBlockWithout) {
  ScratchDir dir;
  const test::RunResult r =
      test::RunConversion(dir, PondAt("RefPoint( rel :pond 1.0 N47.4990 E8.5034 e= -12345678 )"));
  ASSERT_EQ(r.status, 0);
  // -12345678 has eight digits, so the record carries -9999 in the altitude's place and 0 in the
  // last field, where a record with an altitude has 64.
  EXPECT_NE(dir.Read("OUTPUT.ASM").find("LWMPoly2  14, 0, 0, -9999, 0"), std::string::npos);
  // Seven digits are still an altitude.
  ScratchDir seven;
  ASSERT_EQ(test::RunConversion(seven, PondAt("RefPoint( rel :pond 1.0 N47.4990 E8.5034 "
                                              "e= -1234567.5 )"))
                .status,
            0);
  // -1234567.5 is rounded to -1234568, which still has seven digits and is written.
  EXPECT_NE(seven.Read("OUTPUT.ASM").find("LWMPoly2  14, 0, 0, -1234568,  64"), std::string::npos);
}

// --- Interrupted runs ----------------------------------------------------

// Files in the folder before every interrupted run; none of them may change.
const std::map<std::string, std::string> kBefore = {
    {"keep.txt", "precious\n"},
    {"OUTPUT.ASM", "an earlier output\r\n"},
    {"OUTPUT2.ASM", "another earlier output\r\n"},
};

// prepare is called after the earlier files and the input are in the folder and before the run
// starts.
struct Interruption {
  const char* what;
  std::function<void(const ScratchDir&)> prepare;
  const char* answer;   // the file name typed
  test::FileSizeLimit file_size;     // limit on every written file, 0 for none
  const char* message;  // the error names the file and the cause
  const char* cause;
};

TEST(InterruptedRun, NamesFileAndCauseAndTouchesNothingElse) {
  const bool have_full = std::filesystem::exists("/dev/full");
  // Makes the prepare step that puts a link to /dev/full under a work file's name, so that opening
  // it works but writing fails for lack of space. The inner lambda copies the pointer because it
  // runs after the outer one has returned.
  auto full = [](const char* name) {
    return [name](const ScratchDir& dir) {
      std::filesystem::create_symlink("/dev/full", dir.path() / name);
    };
  };
  const Interruption cases[] = {
      {"a missing input", [](const ScratchDir&) {}, "missing.sca", 0, "missing.sca: cannot open",
       "No such file or directory"},
      {"an input that is a folder",
       [](const ScratchDir& dir) { std::filesystem::create_directory(dir.path() / "folder.sca"); },
       "folder.sca", 0, "folder.sca: cannot open", "is a folder"},
      {"a full disk under TEMP.TMP", full("TEMP.TMP"), "in.sca", 0,
       "TEMP.TMP: ", "No space left on device"},
      {"a full disk under TEMP$2.TMP", full("TEMP$2.TMP"), "in.sca", 0,
       "TEMP$2.TMP: ", "No space left on device"},
      {"a full disk under TEMP$3.TMP", full("TEMP$3.TMP"), "in.sca", 0,
       "TEMP$3.TMP: ", "No space left on device"},
      {"a file-size limit", [](const ScratchDir&) {}, "in.sca", 1500, ": cannot ",
       "File too large"},
  };
  for (const Interruption& c : cases) {
    // Systems without /dev/full leave out the cases that need it, which are known by their cause.
    if (!have_full && std::string(c.cause) == "No space left on device") continue;
    if (c.file_size > 0 && !test::kHaveFileSizeLimits) continue;
    ScratchDir dir;
    for (const auto& [name, bytes] : kBefore) dir.Write(name, bytes);
    // The second pond, one degree of longitude further east, gives the run more to write. The test
    // writes this file itself, so the size limit, which holds for the child, does not affect it.
    const std::string input = Pond() + PondAt("RefPoint( rel :b 1.0 N47.5 E9.5 )");
    dir.Write("in.sca", input);
    c.prepare(dir);
    // Taken after prepare, so that the links and the folder it makes do not count as new files.
    const std::set<std::string> before = Names(dir);

    const Outcome o = RunBounded(dir, c.answer, c.file_size);
    ASSERT_TRUE(o.ended) << c.what;
    EXPECT_NE(o.status, 0) << c.what;
    bool named = false;
    // The prefix, the file and the cause must all stand in the same diagnostic; spread over
    // several they do not count.
    for (const std::string& d : o.diagnostics)
      named =
          named || (d.rfind("kavelor: error: ", 0) == 0 && d.find(c.message) != std::string::npos &&
                    d.find(c.cause) != std::string::npos);
    EXPECT_TRUE(named) << c.what << ": " << testing::PrintToString(o.diagnostics);
    EXPECT_FALSE(Reported(o)) << c.what;

    for (const auto& [name, bytes] : kBefore)
      EXPECT_EQ(dir.Read(name), bytes) << c.what << ": " << name;
    EXPECT_EQ(dir.Read("in.sca"), input) << c.what;
    // New files: only the work files and the chosen output name.
    for (const std::string& name : Names(dir)) {
      // OUTPUT.ASM and OUTPUT2.ASM are taken by the earlier files, so OUTPUT1.ASM is the one
      // output name the run may add. It may be there or not, depending on how far the run got.
      if (before.count(name)) continue;
      EXPECT_TRUE(name == "TEMP.TMP" || name == "TEMP$2.TMP" || name == "TEMP$3.TMP" ||
                  name == "OUTPUT1.ASM")
          << c.what << ": " << name;
    }
  }
}

}  // namespace
}  // namespace kav
