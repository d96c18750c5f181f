// The files of the tool on POSIX systems.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os_file.h"

namespace kav {

namespace {

FileFacts FactsOf(const struct stat& st) {
  FileFacts f;
  f.regular = S_ISREG(st.st_mode);
  f.folder = S_ISDIR(st.st_mode);
  f.pipe = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
  f.size = static_cast<std::uint64_t>(st.st_size);
  // Widened before multiplying, so the product is formed in 64 bits: 2 s and 5 ns give 2000000005.
  f.changed_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  f.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return f;
}

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

int FactsOfPath(const std::filesystem::path& path, bool follow_links, FileFacts* facts) {
  struct stat st;
  const int rc = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (rc != 0) return errno;
  *facts = FactsOf(st);
  return 0;
}

std::string ErrorText(int err) { return std::strerror(err); }

int OsFile::OpenRead(const std::filesystem::path& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  handle_ = fd;
  struct stat st;
  // When fstat fails, the file is taken to have offsets.
  positioned_ = ::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
  return 0;
}

int OsFile::OpenWrite(const std::filesystem::path& path) {
  Close();
  // Without O_TRUNC the old bytes stay: writing 4 bytes over 10 leaves the last 6 until Resize
  // cuts them.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  handle_ = fd;
  return 0;
}

int OsFile::Close() {
  if (handle_ == kNone) return 0;
  const int rc = ::close(Fd(handle_));
  handle_ = kNone;
  // An interrupted close counts as done. The handle is forgotten either way, because closing the
  // number again could hit a file opened since.
  return rc == 0 || errno == EINTR ? 0 : errno;
}

int OsFile::ReadAt(char* buf, std::size_t n, std::uint64_t offset, std::size_t* got) {
  for (;;) {
    // A pipe has no offsets: its bytes come in turn.
    const ssize_t r = positioned_ ? ::pread(Fd(handle_), buf, n, static_cast<off_t>(offset))
                                  : ::read(Fd(handle_), buf, n);
    if (r >= 0) {
      *got = static_cast<std::size_t>(r);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int OsFile::ReadAtInto(const Piece* pieces, int count, std::uint64_t offset, std::size_t* got) {
  iovec parts[4];
  int n = 0;
  // Empty pieces take up none of the four entries. Sizes 3, 0 and 5 make two entries, and a result
  // of 4 means the first is full and the last holds one byte.
  for (int k = 0; k < count && n < 4; ++k)
    if (pieces[k].size > 0) parts[n++] = {pieces[k].data, pieces[k].size};
  for (;;) {
    const ssize_t r = ::preadv(Fd(handle_), parts, n, static_cast<off_t>(offset));
    if (r >= 0) {
      *got = static_cast<std::size_t>(r);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

// The system may take only part of the bytes: if 6 of 10 go out, the loop goes on with the other
// 4. After an error, the part already written stays in the file.
int OsFile::Write(const char* buf, std::size_t n) {
  while (n > 0) {
    const ssize_t r = ::write(Fd(handle_), buf, n);
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing would repeat forever.
    if (r == 0) return EIO;
    buf += r;
    n -= static_cast<std::size_t>(r);
  }
  return 0;
}

int OsFile::RewindWrites() {
  return ::lseek(Fd(handle_), 0, SEEK_SET) == 0 ? 0 : errno;
}

int OsFile::Resize(std::uint64_t size) {
  // The writing position does not move with the size; added length reads as zeros.
  return ::ftruncate(Fd(handle_), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int OsFile::Facts(FileFacts* facts) const {
  struct stat st;
  if (::fstat(Fd(handle_), &st) != 0) return errno;
  *facts = FactsOf(st);
  return 0;
}

// Any lock held before is given up first, so a failed call leaves none held.
int OsFileLock::Take(const std::filesystem::path& path, bool* opening) {
  Release();
  // Opened without emptying it: a run that holds the lock may be writing it.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  *opening = fd < 0;
  if (fd < 0) return errno;
  // flock locks are advisory and held by the open file, so this process's
  // other handles of the file read and write as before.
  int rc;
  // LOCK_NB makes a lock held elsewhere fail at once instead of waiting; only an interrupted call
  // is repeated.
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved before close, which may change errno.
    const int err = errno == EAGAIN ? EWOULDBLOCK : errno;
    ::close(fd);
    return err;
  }
  handle_ = fd;
  return 0;
}

void OsFileLock::Release() {
  // Closing the descriptor drops the flock lock; the file itself remains.
  if (handle_ != kNone) ::close(Fd(handle_));
  handle_ = kNone;
}

}  // namespace kav
