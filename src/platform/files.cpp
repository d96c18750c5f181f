#include "platform/files.h"

#include <cerrno>

#include "platform/run_error.h"
#include "platform/utf8_path.h"

namespace kav {

const char* const FileTable::kNotForReadingBack =
    "written by this run without the hashes that reading it back needs";

void FileTable::FailFile(const std::string& name, const std::string& what, int err) {
  throw RunError(name + ": " + what + ": " + (err ? ErrorText(err) : "unknown error"));
}

void FileTable::FailPastEnd(const std::string& name, long line) {
  throw RunError(name + ": read past the end of the file after line " + std::to_string(line));
}

void FileTable::FailNotOpen(int n) const {
  throw RunError("file number " + std::to_string(n) + " is not open");
}

void FileTable::OpenRead(int n, const std::string& name) {
  std::string err;
  if (!TryOpenRead(n, name, &err)) throw RunError(name + ": cannot open for reading: " + err);
}

std::string FileTable::ReadLine(int n) {
  std::string line;
  ReadLine(n, line);
  return line;
}

WorkFolderLock::~WorkFolderLock() { Release(); }

void WorkFolderLock::Release() { lock_.Release(); }

void WorkFolderLock::Take(const FileTable& files, const std::string& name) {
  Release();
  const std::filesystem::path path = files.PathOf(name);
  bool opening = false;
  if (const int err = lock_.Take(path, &opening)) {
    if (opening) throw RunError(name + ": cannot create: " + ErrorText(err));
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(files.Dir(), ec);
    if (ec) folder = files.Dir();
    if (err == EWOULDBLOCK)
      throw RunError(Utf8FromPath(folder.lexically_normal()) +
                     ": another run is converting in this folder (its work file " + name +
                     " is locked); wait until it ends, or run in another folder");
    throw RunError(name + ": cannot lock: " + ErrorText(err));
  }
}

}  // namespace kav
