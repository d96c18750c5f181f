// The command line of kavelor-preview and the whole run behind it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kav::preview {

struct Options {
  std::string output_file;  // the kavelor output to draw
  std::string source;       // optional SCASM source, drawn on top
  std::string svg;          // picture (or page) to write; "-" is standard output
  bool html = false;        // write the HTML page instead of the SVG picture
  double size = 1000;       // longest side of the map in pixels
  bool help = false;
  bool version = false;
};

// Throws PreviewError for a command line it cannot use.
Options ParseCommandLine(const std::vector<std::string>& args);
// The picture's default name: the output file's name with ".svg" for its
// extension, in the same folder.
std::string DefaultSvgName(const std::string& output_file);
// The same with ".html", for the page.
std::string DefaultPageName(const std::string& output_file);
std::string UsageText();

// Runs the program on args (without the program name); returns the exit
// status: 0 done, 1 failed, 2 unusable command line.
int RunPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kav::preview
