// One file of the operating system, read at given offsets and written in
// sequence, and the facts about a file the tool checks: its kind, size,
// time of last change and identity. Two implementations, POSIX and
// Windows, are chosen when the tool is built; everything above works
// through this header.
//
// Failures are returned as errno values (ENOENT, EACCES, ENOSPC, ...), on
// Windows translated from the system's own codes, so that messages read
// the same on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kav {

// What names one file whatever the path: device and inode on POSIX,
// volume serial number and file index on Windows.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileFacts {
  bool regular = false;
  bool folder = false;
  // A pipe (FIFO) or socket: its bytes come once, from another program.
  bool pipe = false;
  std::uint64_t size = 0;
  // Time of the last change, in nanoseconds of the system's own epoch.
  std::int64_t changed_ns = 0;
  FileIdentity id;
  bool operator==(const FileFacts&) const = default;
};

// The facts of the file a path names; a symbolic link is followed unless
// follow_links is false. Returns 0 or an errno value.
int FactsOfPath(const std::filesystem::path& path, bool follow_links, FileFacts* facts);

// The text of an errno value, as strerror gives it.
std::string ErrorText(int err);

class OsFile {
 public:
  OsFile() = default;
  ~OsFile() { Close(); }
  OsFile(const OsFile&) = delete;
  OsFile& operator=(const OsFile&) = delete;

  // Opens an existing file for reading. Returns 0 or an errno value.
  int OpenRead(const std::filesystem::path& path);
  // Opens a file for writing from its first byte, made when missing and
  // never emptied here. Returns 0 or an errno value.
  int OpenWrite(const std::filesystem::path& path);
  bool IsOpen() const { return handle_ != kNone; }
  // Returns 0 or the errno value of a failed close.
  int Close();

  // Reads up to n bytes at offset; *got is 0 at the end of the file.
  int ReadAt(char* buf, std::size_t n, std::uint64_t offset, std::size_t* got);
  // Reads the bytes from offset on into the pieces in turn, in one call
  // where the system has one; *got is the bytes read in all (fewer at the
  // end of the file).
  struct Piece {
    char* data;
    std::size_t size;
  };
  int ReadAtInto(const Piece* pieces, int count, std::uint64_t offset, std::size_t* got);
  // Writes all n bytes at the writing position, which then moves past them.
  int Write(const char* buf, std::size_t n);
  // The next write goes to the first byte of the file.
  int RewindWrites();
  // Cuts the file to size bytes (or makes it that long).
  int Resize(std::uint64_t size);
  int Facts(FileFacts* facts) const;

 private:
  // A file descriptor, or a Windows handle, as an integer.
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;
  // Whether reads name their offset (a file on a disk, not a pipe), found
  // once when the file is opened.
  bool positioned_ = true;
};

// An exclusive lock held on a file by this process, which a second process
// asking for it is refused; it does not hold off this process's own reads
// and writes of the file through other handles.
class OsFileLock {
 public:
  OsFileLock() = default;
  ~OsFileLock() { Release(); }
  OsFileLock(const OsFileLock&) = delete;
  OsFileLock& operator=(const OsFileLock&) = delete;
  // Opens (making it when missing, never emptying it) and locks the file.
  // Returns 0, EWOULDBLOCK when another holds the lock, or another errno
  // value with *opening telling whether the open or the lock failed.
  int Take(const std::filesystem::path& path, bool* opening);
  void Release();
  bool Held() const { return handle_ != kNone; }

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;
};

}  // namespace kav
