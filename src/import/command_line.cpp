/*
 * Runs the GeoJSON importer from its argument list to its exit status. ParseCommandLine turns the
 * arguments into a CommandLine, checking each value as it meets it; RunImport then checks the
 * files, has ImportGeoJson write through WriteWholeFile and prints a summary from the counts.
 * Problems travel as exceptions and become messages and a status only in RunImport: 0 for success
 * or help, 2 for a command line that cannot be used, 1 for other failures. The progress line and
 * warnings go to err, the help text and the summary to out.
 */
#include "import/command_line.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "driver/option_value.h"
#include "import/import_error.h"
#include "import/output_file.h"
#include "platform/utf8_path.h"

namespace kav::import {

namespace {

namespace fs = std::filesystem;

// A command line that cannot be used: reported with a pointer to --help.
class UsageError : public ImportError {
 public:
  using ImportError::ImportError;
};

// Accepts text only if all of it is one finite number. from_chars skips no blanks, takes no
// leading plus sign and ignores the locale, so " 5", "+5" and "5m" are refused. It does read "inf"
// and "nan", which is why isfinite is asked as well.
std::optional<double> Number(const std::string& text) {
  double v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

double NumberAtLeast(const std::string& option, const std::string& text, double least) {
  const auto v = Number(text);
  if (!v || *v < least)
    throw UsageError(option + " wants a number of " + (least == 0 ? "0" : "more") + " or more, not \"" +
                     text + "\"");
  return *v;
}

// The tool takes an altitude of up to seven digits.
std::string AltitudeText(const std::string& text) {
  const auto v = Number(text);
  // The sign does not count and the limit itself is refused: -9999999 passes, 10000000 does not.
  if (!v || std::fabs(*v) >= 1e7)
    throw UsageError("--altitude wants metres below 10 000 000, not \"" + text + "\"");
  char out[32];
  const auto r = std::to_chars(out, out + sizeof out, *v);
  return std::string(out, r.ptr);
}

Box ParseBox(const std::string& text) {
  std::vector<double> v;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const auto n = Number(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (!n) break;
    v.push_back(*n);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // The size is tested first, so that the indexes after it exist. Together with west below east,
  // one bound for each side is enough. A box across the 180th meridian, such as 170,-10,-170,10,
  // is refused because its west is not below its east.
  const bool ok = v.size() == 4 && v[0] >= -180 && v[2] <= 180 && v[1] >= -90 && v[3] <= 90 &&
                  v[0] < v[2] && v[1] < v[3];
  if (!ok)
    throw UsageError("--box wants W,S,E,N in degrees, west below east and south below north, not \"" +
                     text + "\"");
  return {v[0], v[1], v[2], v[3]};
}

std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const std::string& long_name, char short_name = 0) {
  return kav::OptionValue<UsageError>(args, i, long_name, short_name);
}

std::string Plural(long n, const char* one, const char* more) {
  return std::to_string(n) + " " + (n == 1 ? one : more);
}

// Says what was written, then why rings were left out, naming only reasons with a count above 0.
// Two skipped rings and one too small end the line with "; rings left out: 2 skipped with a
// warning, 1 below --min-area".
std::string SummaryLine(const CommandLine& c, const ImportCounts& n) {
  std::string text = "kavelor-import: " + Plural(n.features, "feature", "features") + ", " +
                     Plural(n.rings_written, "ring", "rings") + " of " +
                     Plural(n.vertices_written, "vertex", "vertices") +
                     " written to " + c.output;
  std::vector<std::string> left;
  if (n.rings_skipped > 0) left.push_back(std::to_string(n.rings_skipped) + " skipped with a warning");
  if (n.rings_outside_box > 0) left.push_back(std::to_string(n.rings_outside_box) + " outside the box");
  if (n.rings_thinned_away > 0)
    left.push_back(std::to_string(n.rings_thinned_away) + " with no area left after placing or thinning");
  if (n.rings_too_small > 0) left.push_back(std::to_string(n.rings_too_small) + " below --min-area");
  for (std::size_t k = 0; k < left.size(); ++k) text += (k == 0 ? "; rings left out: " : ", ") + left[k];
  return text;
}

// Rewrites one line on the terminal: megabytes read and features so far.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, std::uint64_t total) : err_(err), total_(total) {}
  void Show(std::uint64_t bytes) {
    // One call stands for one feature, so the count goes up even when nothing is shown.
    ++features_;
    // Shows again only after another 4 MiB, so that a file of many small features does not flood
    // the terminal. From the total on, each call shows; with a total of 0, used when the size is
    // not known, that is every call.
    if (bytes < next_ && bytes < total_) return;
    next_ = bytes + (4u << 20);
    char text[128];
    std::snprintf(text, sizeof text, "\rkavelor-import: %.0f of %.0f MB read, %lu features", bytes / 1e6,
                  total_ / 1e6, features_);
    err_ << text << std::flush;
    shown_ = true;
  }
  ~ProgressLine() {
    // Leaves the rewritten line, so that what is written next starts on a row of its own.
    if (shown_) err_ << "\n";
  }

 private:
  std::ostream& err_;
  std::uint64_t total_;
  // The byte position from which the next showing is due; 0 lets the first call show.
  std::uint64_t next_ = 0;
  unsigned long features_ = 0;
  bool shown_ = false;
};

}  // namespace

// Nothing ties this text to ParseCommandLine, so an option or default changed in one has to be
// changed in the other.
std::string UsageText() {
  return "Usage: kavelor-import [options] INPUT.geojson [-o OUTPUT.sca]\n"
         "Turns the Polygon and MultiPolygon features of a GeoJSON file (a\n"
         "FeatureCollection, a Feature or a bare geometry, in longitude and latitude)\n"
         "into a SCASM file that kavelor converts: every exterior ring as an outline\n"
         "of its kind, every hole as an outline of the other kind written after it.\n"
         "\n"
         "  -o, --output FILE         the SCASM file to write (default: INPUT's name\n"
         "                            with the extension .sca); it is written whole or\n"
         "                            not at all\n"
         "  -f, --force               write over FILE when it exists\n"
         "      --water               exterior rings are water (default: land)\n"
         "      --kind-property NAME  the kind of each feature from its property NAME:\n"
         "                            a value naming water, lake, sea, ocean, river or\n"
         "                            reservoir is water, one naming land is land\n"
         "      --altitude METRES     the altitude of every RefPoint (default 0)\n"
         "      --box W,S,E,N         keep only what lies in this box (degrees); rings\n"
         "                            across its edge are cut and closed along it\n"
         "      --simplify METRES     drop vertices closer than METRES to the line\n"
         "      --min-area M2         drop rings of less area (square metres)\n"
         "      --progress            show the megabytes read on standard error also\n"
         "                            when it is not a terminal\n"
         "  -h, --help                show this text and exit\n";
}

// Reads the arguments from left to right; an option given twice keeps its last value, and options
// may stand after the file name. Throws UsageError at the first argument it cannot use, so a bad
// option is reported even when --help follows it.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  std::vector<std::string> positional;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty argument count as file names, as does everything after "--", which
    // makes names that begin with a dash possible.
    if (options_end || a == "-" || a.empty() || a[0] != '-') {
      positional.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
    } else if (a == "-h" || a == "--help") {
      c.help = true;
    } else if (a == "-f" || a == "--force") {
      c.force = true;
    } else if (a == "--water") {
      c.import.water = true;
    } else if (a == "--progress") {
      // The options with a value are tried one after another; a match leaves the value in v for
      // its branch, and the branch does the checking.
      c.progress = true;
    } else if (auto v = OptionValue(args, i, "output", 'o')) {
      if (v->empty()) throw UsageError("option --output needs a file name");
      c.output = *v;
    } else if (auto v = OptionValue(args, i, "kind-property")) {
      if (v->empty()) throw UsageError("option --kind-property needs a property name");
      c.import.kind_property = *v;
    } else if (auto v = OptionValue(args, i, "altitude")) {
      c.import.altitude = AltitudeText(*v);
    } else if (auto v = OptionValue(args, i, "box")) {
      c.import.box = ParseBox(*v);
    } else if (auto v = OptionValue(args, i, "simplify")) {
      c.import.simplify_m = NumberAtLeast("--simplify", *v, 0);
    } else if (auto v = OptionValue(args, i, "min-area")) {
      c.import.min_area_m2 = NumberAtLeast("--min-area", *v, 0);
    } else {
      throw UsageError("unknown option " + a);
    }
  }
  // Before the checks on file names, so that --help works without an input file.
  if (c.help) return c;
  if (positional.empty()) throw UsageError("no GeoJSON file named");
  if (positional.size() > 1) throw UsageError("too many files: \"" + positional[1] + "\"");
  c.input = positional[0];
  if (c.output.empty()) c.output = DefaultOutputName(c.input);
  return c;
}

// Gives a name other than the input's: "map.geojson" becomes "map.sca", while "map.sca", which the
// replacement leaves unchanged, becomes "map.sca.sca".
std::string DefaultOutputName(const std::string& input) {
  fs::path p = PathFromUtf8(input);
  p.replace_extension(".sca");
  if (p == PathFromUtf8(input)) p += ".sca";
  return Utf8FromPath(p);
}

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool err_is_terminal) {
  try {
    CommandLine c = ParseCommandLine(args);
    if (c.help) {
      out << UsageText();
      return 0;
    }
    const fs::path input = PathFromUtf8(c.input);
    std::error_code ec;
    // Asked ahead of opening, because on some platforms a folder can be opened as a stream and
    // fails only when read.
    if (fs::is_directory(input, ec)) throw ImportError(c.input + ": is a folder");
    // Compares the files and not their names, so another spelling or a link to the input is found
    // too. It applies even with --force, since writing over the input would destroy it. The output
    // must exist for the comparison, hence the test before it.
    if (fs::exists(PathFromUtf8(c.output), ec) && fs::equivalent(input, PathFromUtf8(c.output), ec))
      throw ImportError(c.output + ": is the input; name another output");
    std::ifstream in(input, std::ios::binary);
    if (!in) throw ImportError(c.input + ": cannot open");
    // A failure here does not stop the import; ec is kept for the progress line, which then gets a
    // total of 0.
    const std::uintmax_t size = fs::file_size(input, ec);
    // Declared inside the try block, so an exception destroys it before a handler runs and the
    // error message starts on a fresh row.
    std::optional<ProgressLine> progress;
    if (c.progress || err_is_terminal) {
      progress.emplace(err, ec ? 0 : size);
      // Holds a reference to the local optional, so it may be called only until the reset below.
      c.import.progress = [&progress](std::uint64_t bytes) { progress->Show(bytes); };
    }
    // Outside the lambda, as the summary needs the counts after the output is written.
    ImportCounts counts;
    WriteWholeFile(c.output, c.force, [&](std::ostream& o) {
      counts = ImportGeoJson(in, c.input, o, c.import, [&](const std::string& w) {
        err << (progress ? "\n" : "") << "kavelor-import: warning: " << c.input << ": " << w << "\n";
      });
    });
    // Ends the progress line before the summary is printed.
    progress.reset();
    out << SummaryLine(c, counts) << "\n";
    return 0;
  } catch (const UsageError& e) {
    err << "kavelor-import: " << e.what() << "\nTry 'kavelor-import --help'.\n";
    return 2;
  } catch (const ImportError& e) {
    err << "kavelor-import: error: " << e.what() << "\n";
  } catch (const std::exception& e) {
    err << "kavelor-import: internal error: " << e.what() << "\n";
  }
  return 1;
}

}  // namespace kav::import
