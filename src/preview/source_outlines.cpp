/*
 * Runs a real conversion of one source into a throwaway folder and takes its outlines from a hook,
 * not from the files written. TraceSourceOutlines checks the path first, then sets up the folder,
 * the trace and the console that the conversion works with. Hook and console gather their data
 * while Convert runs; its status then decides between returning the trace and throwing
 * PreviewError.
 */
#include "preview/source_outlines.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/os_file.h"
#include "platform/system.h"
#include "platform/utf8_path.h"
#include "driver/convert.h"
#include "driver/state.h"
#include "preview/preview_error.h"

namespace kav::preview {

namespace {

// Keeps the conversion's diagnostics for the caller; the conversion runs
// quiet, so no other text reaches it.
class DiagnosticsConsole : public Console {
 public:
  void Clear() override {}
  void Print(std::string_view) override {}
  std::string ReadLine() override { return ""; }
  void Diagnostic(std::string_view line) override { diagnostics.emplace_back(line); }

  std::vector<std::string> diagnostics;
};

// A fresh folder for the conversion's output and work files, removed again.
class PrivateFolder {
 public:
  PrivateFolder() {
    if (const int err = MakeScratchFolder("kavelor-preview-", &path_))
      throw PreviewError("cannot create a temporary folder: " + ErrorText(err));
  }
  ~PrivateFolder() {
    // With ec a failed removal is ignored; a filesystem exception leaving this destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

SourceTrace TraceSourceOutlines(const std::filesystem::path& source) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec))
    throw PreviewError(Utf8FromPath(source) + ": " +
                       (std::filesystem::exists(source, ec) ? "is not a file"
                                                            : "no such file"));
  const std::filesystem::path absolute = std::filesystem::absolute(source);

  PrivateFolder folder;
  SourceTrace trace;
  DiagnosticsConsole con;
  auto collect = [&trace](const OutlineClip& s, int) {
    SourceOutline o;
    o.line = s.clip.OutlineLine;
    // The shorter list sets the count, so each point has both coordinates: 5 longitudes and 4
    // latitudes give 4 points.
    const std::size_t n = std::min(s.source.OutlineLon.size(), s.source.OutlineLat.size());
    o.points.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
      o.points.push_back({s.source.OutlineLon[k], s.source.OutlineLat[k]});
    trace.outlines.push_back(std::move(o));
  };
  ConvertOptions options;
  options.quiet = true;
  options.hooks.outline_finished = collect;
  const int status = Convert(con, Utf8FromPath(absolute), folder.path(), options);

  // The match is case-sensitive and finds "warning" anywhere in the line.
  for (const std::string& d : con.diagnostics)
    if (d.find("warning") != std::string::npos) trace.warnings.push_back(d);
  if (status != 0) {
    // The diagnostic written last is taken as the reason.
    std::string why = con.diagnostics.empty() ? std::string("no reason given") : con.diagnostics.back();
    throw PreviewError(Utf8FromPath(source) + ": the conversion of the source failed: " + why);
  }
  return trace;
}

}  // namespace kav::preview
