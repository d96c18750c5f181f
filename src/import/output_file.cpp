/*
 * Writes to a partial file in the target's own folder, closes it and only then renames it to the
 * final name. The checks on the target come before the callback runs, so a refused name costs no
 * import work, and a failed write removes the partial file before the error passes on.
 */
#include "import/output_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "import/import_error.h"
#include "platform/utf8_path.h"

namespace kav::import {

namespace fs = std::filesystem;

std::string PartialName(const std::string& name) { return name + ".part"; }

void WriteWholeFile(const std::string& name, bool overwrite,
                    const std::function<void(std::ostream&)>& write) {
  const fs::path target = PathFromUtf8(name);
  const fs::path partial = PathFromUtf8(PartialName(name));
  std::error_code ec;
  if (!overwrite && fs::exists(target, ec))
    throw ImportError(name + ": exists; use --force to write over it");
  if (fs::is_directory(target, ec)) throw ImportError(name + ": is a folder");
  {
    // Large writes: the text of a ring goes out in few calls.
    std::vector<char> buffer(1 << 20);
    // Declared after the buffer so that the stream is destroyed first; it uses the buffer without
    // owning it.
    std::ofstream out;
    // Set before opening, since a buffer given to an open file stream may be ignored.
    out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.open(partial, std::ios::binary | std::ios::trunc);
    if (!out) throw ImportError(PartialName(name) + ": cannot create");
    try {
      write(out);
      out.flush();
      if (!out) throw ImportError(PartialName(name) + ": cannot write (disk full?)");
    } catch (...) {
      // Closed first, because Windows does not remove a file that is open.
      out.close();
      fs::remove(partial, ec);
      throw;
    }
    out.close();
    // Closing writes out what is left and can fail too.
    if (!out) {
      fs::remove(partial, ec);
      throw ImportError(PartialName(name) + ": cannot write (disk full?)");
    }
  }
  // Renaming over an existing file is not allowed everywhere: remove it first.
  if (overwrite && fs::exists(target, ec)) fs::remove(target, ec);
  fs::rename(partial, target, ec);
  if (ec) {
    fs::remove(partial, ec);
    throw ImportError(name + ": cannot put in place: " + ec.message());
  }
}

}  // namespace kav::import
