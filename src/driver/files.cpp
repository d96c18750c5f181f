/*
 * Keeps files of one folder open under numbers and reads or writes them by line or byte range.
 * Input passes through a buffer of its own, which Fill reloads and AtEnd, ReadLine and CopyRange
 * consume; output relies on stdio's buffer. Get turns a number into its open file or throws, and
 * Tell's offsets can be handed back to Seek and CopyRange. Failures are thrown as RunError, except
 * that TryOpenRead returns its reason as text.
 */
#include "driver/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "driver/run_error.h"

namespace kav {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

// For a file being read, pos <= len, the next unread byte is at base + pos, and the stdio stream
// itself stands at base + len. Seek and Fill must keep both true.
struct FileTable::File {
  std::string name;
  std::FILE* fp = nullptr;
  bool writing = false;
  // Read buffer: bytes [pos, len) of buf are unread; base is the file offset of buf[0].
  std::vector<char> buf;
  std::size_t pos = 0;
  std::size_t len = 0;
  std::uint64_t base = 0;
  bool eof = false;
  long line = 0;
};

FileTable::FileTable(std::filesystem::path dir) : dir_(std::move(dir)) {}

// Closes without checking, since a destructor must not throw; a failed last write is reported only
// by Close or CloseAll.
FileTable::~FileTable() {
  for (auto& [n, f] : files_)
    if (f->fp) std::fclose(f->fp);
}

std::filesystem::path FileTable::PathOf(const std::string& name) const {
  return dir_ / name;
}

void FileTable::Fail(const File& f, const std::string& what, int err) {
  throw RunError(f.name + ": " + what + ": " + (err ? std::strerror(err) : "unknown error"));
}

// Whatever n held is closed first, so after a failure n is not open.
bool FileTable::TryOpenRead(int n, const std::string& name, std::string* err) {
  if (IsOpen(n)) Close(n);
  auto path = PathOf(name);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (err) *err = std::strerror(errno);
    return false;
  }
  // fopen can succeed on a folder in read mode, and the error would then appear only at the first
  // read.
  if (S_ISDIR(st.st_mode)) {
    if (err) *err = "is a folder, not a file";
    return false;
  }
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) {
    if (err) *err = std::strerror(errno);
    return false;
  }
  auto f = std::make_unique<File>();
  f->name = name;
  f->fp = fp;
  f->buf.resize(kBufferSize);
  files_[n] = std::move(f);
  return true;
}

void FileTable::OpenRead(int n, const std::string& name) {
  std::string err;
  if (!TryOpenRead(n, name, &err)) throw RunError(name + ": cannot open for reading: " + err);
}

void FileTable::Create(int n, const std::string& name) {
  if (IsOpen(n)) Close(n);
  auto path = PathOf(name);
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) throw RunError(name + ": cannot create: " + std::strerror(errno));
  auto f = std::make_unique<File>();
  f->name = name;
  f->fp = fp;
  f->writing = true;
  // Must come before the first write to the stream.
  std::setvbuf(fp, nullptr, _IOFBF, kBufferSize);
  files_[n] = std::move(f);
}

void FileTable::Close(int n) {
  auto it = files_.find(n);
  if (it == files_.end()) return;
  // The entry leaves the table before fclose, so when Fail throws, n already counts as closed and
  // the stream is not closed twice.
  std::unique_ptr<File> f = std::move(it->second);
  files_.erase(it);
  // fclose flushes what is still buffered, so a full disk may show only here; clearing errno keeps
  // an older error out of the message.
  errno = 0;
  int rc = std::fclose(f->fp);
  f->fp = nullptr;
  if (rc != 0 && f->writing) Fail(*f, "cannot finish writing", errno);
}

void FileTable::CloseAll() {
  while (!files_.empty()) Close(files_.begin()->first);
}

FileTable::File& FileTable::Get(int n) {
  auto it = files_.find(n);
  if (it == files_.end()) throw RunError("file number " + std::to_string(n) + " is not open");
  return *it->second;
}

// Call only when the buffer is used up, as unread bytes would be dropped. At the end base has
// moved past the last block and len is 0, so Tell still gives the file's length.
void FileTable::Fill(File& f) {
  if (f.eof) return;
  f.base += f.len;
  f.pos = 0;
  f.len = std::fread(f.buf.data(), 1, f.buf.size(), f.fp);
  if (f.len == 0) {
    if (std::ferror(f.fp)) Fail(f, "cannot read", errno);
    f.eof = true;
  }
}

bool FileTable::AtEnd(int n) {
  File& f = Get(n);
  if (f.writing) return true;
  if (f.pos < f.len) return false;
  Fill(f);
  return f.pos >= f.len;
}

void FileTable::ReadLine(int n, std::string& line) {
  File& f = Get(n);
  line.clear();
  // AtEnd also refills a used-up buffer, so the loop starts with at least one unread byte.
  if (AtEnd(n)) throw RunError(f.name + ": read past the end of the file after line " +
                               std::to_string(f.line));
  for (;;) {
    const char* start = f.buf.data() + f.pos;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', f.len - f.pos));
    if (nl) {
      line.append(start, nl);
      f.pos += static_cast<std::size_t>(nl - start) + 1;
      break;
    }
    line.append(start, f.len - f.pos);
    f.pos = f.len;
    Fill(f);
    // A last line without LF ends here and is returned like the others.
    if (f.pos >= f.len) break;
  }
  // Done after the pieces are joined, because CR may end one buffer and LF begin the next.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++f.line;
}

std::string FileTable::ReadLine(int n) {
  std::string line;
  ReadLine(n, line);
  return line;
}

void FileTable::WriteLine(int n, std::string_view line) {
  File& f = Get(n);
  if (std::fwrite(line.data(), 1, line.size(), f.fp) != line.size() ||
      std::fwrite("\r\n", 1, 2, f.fp) != 2)
    Fail(f, "cannot write", errno);
}

std::uint64_t FileTable::Tell(int n) {
  File& f = Get(n);
  return f.base + f.pos;
}

void FileTable::Seek(int n, std::uint64_t offset) {
  File& f = Get(n);
  // An offset in the buffer, its end included, needs no file access: with base 65536 and len
  // 65536, offset 70000 sets pos to 4464.
  if (offset >= f.base && offset <= f.base + f.len) {
    f.pos = static_cast<std::size_t>(offset - f.base);
    return;
  }
  if (std::fseek(f.fp, static_cast<long>(offset), SEEK_SET) != 0) Fail(f, "cannot seek", errno);
  std::clearerr(f.fp);
  f.base = offset;
  f.pos = f.len = 0;
  f.eof = false;
}

// Copies the bytes from up to, but not including, to, which must not be below from. It leaves src
// at to and its line count unchanged.
void FileTable::CopyRange(int dst, int src, std::uint64_t from, std::uint64_t to) {
  File& out = Get(dst);
  Seek(src, from);
  File& in = Get(src);
  std::uint64_t left = to - from;
  while (left > 0) {
    if (in.pos >= in.len) {
      Fill(in);
      if (in.pos >= in.len) Fail(in, "file ended before the expected data", 0);
    }
    std::size_t chunk = in.len - in.pos;
    if (chunk > left) chunk = static_cast<std::size_t>(left);
    if (std::fwrite(in.buf.data() + in.pos, 1, chunk, out.fp) != chunk)
      Fail(out, "cannot write", errno);
    in.pos += chunk;
    left -= chunk;
  }
}

const std::string& FileTable::NameOf(int n) { return Get(n).name; }

long FileTable::LineNumber(int n) { return Get(n).line; }

}  // namespace kav
