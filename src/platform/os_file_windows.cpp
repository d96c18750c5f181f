// The files of the tool on Windows, opened by their UTF-16 names so that
// any name the user can type works.
#include "platform/os_file.h"

#include <cstring>
#include <limits>

#include "platform/windows_error.h"

namespace kav {

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Other programs may read, write and delete the files while the tool has
// them open, as they may on POSIX systems.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The largest piece handed to one read or write call (their counts are 32 bits).
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

int FactsOfHandle(HANDLE h, FileFacts* facts) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info)) {
    // A pipe or a console has no such information; it is no regular file.
    if (::GetFileType(h) != FILE_TYPE_DISK) {
      *facts = FileFacts{};
      facts->pipe = ::GetFileType(h) == FILE_TYPE_PIPE;
      return 0;
    }
    return LastErrno();
  }
  FileFacts f;
  f.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  f.regular = !f.folder && ::GetFileType(h) == FILE_TYPE_DISK;
  f.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  const std::uint64_t ticks = (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                              info.ftLastWriteTime.dwLowDateTime;
  f.changed_ns = static_cast<std::int64_t>(ticks) * 100;
  f.id = {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  *facts = f;
  return 0;
}

}  // namespace

int FactsOfPath(const std::filesystem::path& path, bool follow_links, FileFacts* facts) {
  // No access asked for: the facts can be read even of a file another
  // program holds without sharing. Folders open only with backup semantics.
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  if (!follow_links) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  const HANDLE h = ::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastErrno();
  const int err = FactsOfHandle(h, facts);
  ::CloseHandle(h);
  return err;
}

std::string ErrorText(int err) { return std::strerror(err); }

int OsFile::OpenRead(const std::filesystem::path& path) {
  Close();
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastErrno();
  handle_ = reinterpret_cast<std::intptr_t>(h);
  positioned_ = ::GetFileType(h) == FILE_TYPE_DISK;
  return 0;
}

int OsFile::OpenWrite(const std::filesystem::path& path) {
  Close();
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastErrno();
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return 0;
}

int OsFile::Close() {
  if (handle_ == kNone) return 0;
  const bool ok = ::CloseHandle(Handle(handle_));
  handle_ = kNone;
  return ok ? 0 : LastErrno();
}

int OsFile::ReadAt(char* buf, std::size_t n, std::uint64_t offset, std::size_t* got) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD done = 0;
  const DWORD want = static_cast<DWORD>(n < kMaxPiece ? n : kMaxPiece);
  if (!::ReadFile(Handle(handle_), buf, want, &done, positioned_ ? &at : nullptr)) {
    const DWORD code = ::GetLastError();
    if (code != ERROR_HANDLE_EOF && code != ERROR_BROKEN_PIPE) return ErrnoOf(code);
    done = 0;
  }
  *got = done;
  return 0;
}

int OsFile::ReadAtInto(const Piece* pieces, int count, std::uint64_t offset, std::size_t* got) {
  // Windows reads into several buffers only in whole pages; a few calls do.
  *got = 0;
  for (int k = 0; k < count; ++k) {
    std::size_t done = 0;
    while (done < pieces[k].size) {
      std::size_t n = 0;
      if (const int err = ReadAt(pieces[k].data + done, pieces[k].size - done, offset + *got, &n)) return err;
      if (n == 0) return 0;
      done += n;
      *got += n;
    }
  }
  return 0;
}

int OsFile::Write(const char* buf, std::size_t n) {
  while (n > 0) {
    DWORD done = 0;
    const DWORD want = static_cast<DWORD>(n < kMaxPiece ? n : kMaxPiece);
    if (!::WriteFile(Handle(handle_), buf, want, &done, nullptr)) return LastErrno();
    if (done == 0) return EIO;
    buf += done;
    n -= done;
  }
  return 0;
}

int OsFile::RewindWrites() {
  LARGE_INTEGER zero{};
  return ::SetFilePointerEx(Handle(handle_), zero, nullptr, FILE_BEGIN) ? 0 : LastErrno();
}

int OsFile::Resize(std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  return ::SetFileInformationByHandle(Handle(handle_), FileEndOfFileInfo, &end, sizeof end)
             ? 0
             : LastErrno();
}

int OsFile::Facts(FileFacts* facts) const { return FactsOfHandle(Handle(handle_), facts); }

// Windows locks byte ranges, and a lock holds off every other handle, the
// run's own ones included. The lock is therefore taken on one byte far
// beyond any data: a second run asking for it is refused, while reading and
// writing the file itself is never blocked.
namespace {
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;
}

int OsFileLock::Take(const std::filesystem::path& path, bool* opening) {
  Release();
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  *opening = h == INVALID_HANDLE_VALUE;
  if (h == INVALID_HANDLE_VALUE) return LastErrno();
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD code = ::GetLastError();
    ::CloseHandle(h);
    return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? EWOULDBLOCK : ErrnoOf(code);
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return 0;
}

void OsFileLock::Release() {
  if (handle_ != kNone) ::CloseHandle(Handle(handle_));
  handle_ = kNone;
}

}  // namespace kav
