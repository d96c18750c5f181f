/*
 * Turns the arguments into one finished picture or page, and every failure into a message and an
 * exit status. Parsing yields a plain set of options; the run then reads the output file, traces
 * the source if one is named, renders the whole text in memory and only then opens the target, so
 * a failure in reading or rendering leaves an existing picture untouched. Errors travel as
 * exceptions up to the run function, where their type decides between status 1 and 2.
 */
#include "preview/command_line.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "driver/option_value.h"
#include "driver/command_line.h"
#include "preview/html_page.h"
#include "preview/output_file.h"
#include "platform/utf8_path.h"
#include "preview/preview_error.h"
#include "preview/source_outlines.h"
#include "preview/svg_picture.h"
#include "preview/svg_text.h"

namespace kav::preview {

namespace {

// A command line that cannot be used: reported with a pointer to --help.
class UsageError : public PreviewError {
 public:
  using PreviewError::PreviewError;
};

double ParseSize(const std::string& text) {
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must fill the whole text: "1e3" is taken as 1000, while "1000px" stops early and is
  // refused. Writing the range test as a negation also refuses NaN, for which every comparison is
  // false.
  if (ec != std::errc() || p != text.data() + text.size() || !(v >= 100 && v <= 20000))
    throw UsageError("--size wants a number of pixels from 100 to 20000, not \"" + text + "\"");
  return v;
}

// Ties the shared reader to UsageError, which RunPreview answers with status 2. An empty result
// lets ParseCommandLine go on to its next branch.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const std::string& long_name, char short_name = 0) {
  return kav::OptionValue<UsageError>(args, i, long_name, short_name);
}

void WriteText(const std::string& name, const std::string& text, std::ostream& out) {
  if (name == "-") {
    out << text;
    out.flush();
    if (!out) throw PreviewError("cannot write the picture to standard output");
    return;
  }
  // Binary mode keeps line ends as they are on every system; an existing file is emptied here.
  std::ofstream f(PathFromUtf8(name), std::ios::binary | std::ios::trunc);
  if (!f) throw PreviewError(name + ": cannot create: " + std::strerror(errno));
  f << text;
  // Buffered text may reach the disk only on closing, so the stream is tested after close; that
  // one test covers both steps.
  f.close();
  if (!f) throw PreviewError(name + ": cannot write: " + std::strerror(errno));
}

std::string WithExtension(const std::string& output_file, const char* extension) {
  std::filesystem::path p = PathFromUtf8(output_file);
  p.replace_extension(extension);
  // "map.asm" becomes "map.svg", but "map.svg" would stay the same and the picture would overwrite
  // its own input, so the extension is added once more: "map.svg.svg".
  if (p == PathFromUtf8(output_file)) p += extension;
  return Utf8FromPath(p);
}

}  // namespace

std::string UsageText() {
  return "Usage: kavelor-preview OUTPUT.ASM [SOURCE.sca] [-o FILE.svg]\n"
         "       kavelor-preview --html OUTPUT.ASM [SOURCE.sca] [-o FILE.html]\n"
         "Draws an output file of kavelor as an SVG picture: every polygon filled\n"
         "as land or water, the area grid, the cell borders with column and row,\n"
         "a scale bar and a legend. With the SCASM source it came from, the source\n"
         "outlines, as kavelor traces them, are drawn on top as thin lines.\n"
         "\n"
         "  -o, --output FILE  write the picture to FILE (\"-\": standard output);\n"
         "                     default: OUTPUT.ASM's name with the extension .svg\n"
         "  -s, --size PIXELS  longest side of the map (default 1000)\n"
         "      --html         write one HTML page instead, which holds all the data\n"
         "                     and opens in a browser from the disk: a map to pan and\n"
         "                     zoom from the whole region down to point units, with\n"
         "                     layers, pointing, search, and the view in its address\n"
         "                     (#lon=-6.2&lat=57.3&zoom=12); default name: .html\n"
         "  -h, --help         show this text and exit\n"
         "      --version      show the version and exit\n";
}

// Options and file names may be mixed in any order, and a repeated option keeps its last value.
// Errors are thrown as they are met, so an unknown option is reported even after --help.
Options ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> positional;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The test for an empty argument must come before a[0] is looked at. A lone "-" counts as a
    // file name, not as an option.
    if (options_end || a == "-" || a.empty() || a[0] != '-') {
      positional.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--html") {
      o.html = true;
    } else if (auto v = OptionValue(args, i, "output", 'o')) {
      // An empty name can't be let through: below, an empty o.svg means that no name was given.
      if (v->empty()) throw UsageError("option --output needs a file name");
      o.svg = *v;
    } else if (auto v = OptionValue(args, i, "size", 's')) {
      o.size = ParseSize(*v);
    } else {
      throw UsageError("unknown option " + a);
    }
  }
  // Help and version need no files, so they leave before the file names are counted.
  if (o.help || o.version) return o;
  if (positional.empty()) throw UsageError("no output file named");
  if (positional.size() > 2) throw UsageError("too many files: \"" + positional[2] + "\"");
  o.output_file = positional[0];
  if (positional.size() == 2) o.source = positional[1];
  // Chosen after the loop, so that --html works wherever it stands on the line.
  if (o.svg.empty()) o.svg = o.html ? DefaultPageName(o.output_file) : DefaultSvgName(o.output_file);
  return o;
}

std::string DefaultSvgName(const std::string& output_file) {
  return WithExtension(output_file, ".svg");
}

std::string DefaultPageName(const std::string& output_file) {
  return WithExtension(output_file, ".html");
}

int RunPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const Options o = ParseCommandLine(args);
    if (o.help) {
      out << UsageText();
      return 0;
    }
    if (o.version) {
      out << "kavelor-preview " << kToolVersion << "\n";
      return 0;
    }
    const LwmFile file = ReadOutputFile(PathFromUtf8(o.output_file));
    for (const std::string& w : OutsideVertexWarnings(file, o.output_file, 5)) err << w << "\n";
    // Declared outside the if because the picture input keeps a pointer to its outlines until
    // rendering is done.
    SourceTrace trace;
    if (!o.source.empty()) {
      trace = TraceSourceOutlines(PathFromUtf8(o.source));
      for (const std::string& w : trace.warnings) err << w << "\n";
    }
    PictureInput in;
    in.file = &file;
    // Null means no source was named; a source without outlines gives a pointer to an empty list,
    // and the page tells the two apart.
    in.outlines = o.source.empty() ? nullptr : &trace.outlines;
    in.file_name = Utf8FromPath(PathFromUtf8(o.output_file).filename());
    in.source_name = Utf8FromPath(PathFromUtf8(o.source).filename());
    in.longest_side = o.size;
    WriteText(o.svg, o.html ? RenderHtmlPage(in) : RenderSvg(in), out);
    // With "-" the picture itself has gone to out, and this line would end up inside it.
    if (o.svg != "-")
      out << "kavelor-preview: " << CountText(file.polygons.size(), "polygon") << " in "
          << CountText(file.cells.size(), "cell") << " drawn to " << o.svg << "\n";
    return 0;
  } catch (const UsageError& e) {
    err << "kavelor-preview: " << e.what() << "\nTry 'kavelor-preview --help'.\n";
    // UsageError derives from PreviewError, so its handler must stay first, or these errors would
    // end with status 1.
    return 2;
  } catch (const PreviewError& e) {
    err << "kavelor-preview: error: " << e.what() << "\n";
  } catch (const std::exception& e) {
    err << "kavelor-preview: internal error: " << e.what() << "\n";
  }
  // Reached only from the two handlers above that do not return.
  return 1;
}

}  // namespace kav::preview
