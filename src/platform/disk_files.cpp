#include "platform/disk_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "platform/os_file.h"
#include "platform/run_error.h"
#include "platform/utf8_path.h"

namespace kav {

namespace {
// Bytes moved per read or write call. Large enough that the calls cost
// little next to the copying; small enough to keep memory flat.
constexpr std::size_t kBufferSize = 1 << 18;
// The first read behind a jump: a jump is usually followed by a short copy
// or a few lines, so it fetches little and the reads after it grow again.
constexpr std::size_t kFirstReadAfterSeek = 1 << 12;

// A buffer whose bytes start out unset: filling a fresh buffer with zeros
// would touch every page of it, which costs a small run more than all its
// reading and writing.
class ByteBuffer {
 public:
  void Allocate(std::size_t n) {
    bytes_ = std::make_unique_for_overwrite<char[]>(n);
    size_ = n;
  }
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};
}  // namespace

struct DiskFileTable::File {
  std::string name;
  std::filesystem::path path;
  OsFile os;
  bool writing = false;
  ByteBuffer buf;
  // Reading: bytes [pos, len) of buf are unread; base is the file offset of
  // buf[0]; every read names its offset, so the stream's own position is
  // never used.
  // Writing: bytes [0, len) of buf wait to be written.
  std::size_t pos = 0;
  std::size_t len = 0;
  std::uint64_t base = 0;
  bool eof = false;
  std::size_t next_read = kBufferSize;
  std::uint64_t written = 0;
  // Bytes of the text before a Rewrite that the file may still hold past
  // what has been written since; cut off at the next Flush or Close.
  std::uint64_t stale = 0;
  long line = 0;
  bool last_lf = false;
  // A line that runs over the end of the buffer is put together here.
  std::string joined;
  // Writing a work file: the hashes of what is written, taken as it goes out
  // when the file is to be read back.
  bool work = false;
  bool hashing = false;
  ChunkHasher hasher;
  // Reading a work file back: what the run wrote to it, or null, and which
  // of its chunks have been checked; those never read are checked when the
  // file is closed, so that no changed byte goes unseen.
  std::shared_ptr<const WrittenText> expected;
  std::vector<bool> checked;
};

DiskFileTable::DiskFileTable(std::filesystem::path dir)
    : closed_(std::make_shared<ClosedFiles>()), dir_(std::move(dir)) {}

DiskFileTable::~DiskFileTable() { EndLoans(); }

std::unique_ptr<FileTable> DiskFileTable::MoveOut(int n) {
  auto lent = std::make_unique<DiskFileTable>(dir_);
  lent->closed_ = closed_;
  lent->files_.Put(n, files_.Take(n));
  return lent;
}

void DiskFileTable::MoveIn(int n, FileTable& lent) noexcept {
  files_.Put(n, static_cast<DiskFileTable&>(lent).files_.Take(n));
}

std::filesystem::path DiskFileTable::PathOf(const std::string& name) const {
  return dir_ / PathFromUtf8(name);
}

bool DiskFileTable::SizeOf(const std::string& name, std::uint64_t* size) const {
  FileFacts facts;
  if (FactsOfPath(PathOf(name), true, &facts) != 0 || !facts.regular) return false;
  *size = facts.size;
  return true;
}

void DiskFileTable::Fail(const File& f, const std::string& what, int err) { FailFile(f.name, what, err); }

bool DiskFileTable::IsOpen(int n) const {
  if (files_.Find(n)) return true;
  CheckNotLent(n);
  return false;
}

bool DiskFileTable::IsWriting(int n) const {
  const File* f = files_.Find(n);
  if (!f) CheckNotLent(n);
  return f && f->writing;
}

bool DiskFileTable::TryOpenRead(int n, const std::string& name, std::string* err) {
  CheckOpen(n, name);
  if (IsOpen(n)) Close(n);
  if (on_open_read_) on_open_read_(name);
  auto f = std::make_unique<File>();
  f->name = name;
  f->path = PathOf(name);
  FileFacts facts;
  if (const int e = FactsOfPath(f->path, true, &facts)) {
    if (err) *err = ErrorText(e);
    return false;
  }
  if (facts.folder) {
    if (err) *err = "is a folder, not a file";
    return false;
  }
  if (const int e = f->os.OpenRead(f->path)) {
    if (err) *err = ErrorText(e);
    return false;
  }
  if (const std::optional<ClosedFile> closed = closed_->Find(name)) {
    FileFacts now;
    if (f->os.Facts(&now) != 0 || now != closed->facts) {
      if (err) *err = "changed by another program since this run wrote it";
      return false;
    }
    if (!closed->read_back) {
      if (err) *err = kNotForReadingBack;
      return false;
    }
    f->expected = closed->text;
    if (f->expected) f->checked.assign(f->expected->chunks.size(), false);
  }
  f->buf.Allocate(kBufferSize);
  files_.Put(n, std::move(f));
  return true;
}

void DiskFileTable::Create(int n, const std::string& name) { Open(n, name, false, false); }

void DiskFileTable::CreateWorkFile(int n, const std::string& name, bool read_back) {
  Open(n, name, true, read_back);
}

void DiskFileTable::Open(int n, const std::string& name, bool overwrite, bool hashing) {
  CheckOpen(n, name);
  if (IsOpen(n)) Close(n);
  auto f = std::make_unique<File>();
  f->name = name;
  f->path = PathOf(name);
  // Opened without emptying it, and emptied only when it holds bytes: on
  // ext4 emptying a file, even an empty one, makes its close write the
  // whole new file out to the disk and wait for it.
  if (const int err = f->os.OpenWrite(f->path)) throw RunError(name + ": cannot create: " + ErrorText(err));
  FileFacts facts;
  std::uint64_t old_size = 0;
  if (f->os.Facts(&facts) == 0 && facts.regular) old_size = facts.size;
  if (old_size > 0 && !overwrite) {
    if (const int err = f->os.Resize(0)) throw RunError(name + ": cannot create: " + ErrorText(err));
  }
  f->writing = true;
  if (overwrite) f->stale = old_size;
  f->hashing = hashing;
  f->work = overwrite;
  f->buf.Allocate(kBufferSize);
  files_.Put(n, std::move(f));
}

void DiskFileTable::Close(int n) { Close(n, true); }

void DiskFileTable::Close(int n, bool check) {
  std::unique_ptr<File> f = files_.Take(n);
  if (!f) {
    CheckNotLent(n);
    return;
  }
  if (f->writing && (f->len > 0 || f->stale > 0)) {
    try {
      Flush(*f);
      CutStale(*f);
    } catch (...) {
      f->os.Close();
      throw;
    }
  }
  if (!f->writing) {
    if (check && f->expected) {
      try {
        CheckUnread(*f);
      } catch (...) {
        f->os.Close();
        throw;
      }
    }
    f->os.Close();
    return;
  }
  closed_->Forget(f->name);
  // Another program that wrote to a regular file meanwhile made it differ
  // from what was written here. A device or a pipe holds no size to check.
  FileFacts facts;
  const bool regular = check && f->os.Facts(&facts) == 0 && facts.regular;
  if (regular && facts.size != f->written) {
    f->os.Close();
    throw RunError(f->name + ": holds " + std::to_string(facts.size) + " bytes where this run wrote " +
                   std::to_string(f->written) + ": changed by another program during the run");
  }
  if (const int err = f->os.Close()) Fail(*f, "cannot finish writing", err);
  // What the file holds is noted for reading it back. It is taken once the
  // file is closed, since Windows may set the time of the last change then.
  if (regular && FactsOfPath(f->path, true, &facts) == 0) {
    ClosedFile closed;
    closed.facts = facts;
    closed.read_back = !f->work || f->hashing;
    closed.text = f->hashing ? std::make_shared<const WrittenText>(f->hasher.Finish()) : nullptr;
    closed_->Note(f->name, std::move(closed));
  }
}

void DiskFileTable::Rewrite(int n, bool read_back) {
  File& f = Get(n);
  if (f.work) f.hashing = read_back;
  if (!f.writing) Fail(f, "cannot write", EBADF);
  // The new text overwrites the old one in place and the rest of the old
  // one is cut off once the new one is written: emptying the file first
  // would free its blocks only to take them again, which costs the file
  // system more than the writing.
  f.stale = std::max(f.stale, f.written - f.len);
  f.len = 0;
  f.written = 0;
  f.hasher.Reset();
  if (const int err = f.os.RewindWrites()) Fail(f, "cannot seek", err);
}

void DiskFileTable::CutStale(File& f) {
  const std::uint64_t stale = f.stale;
  f.stale = 0;
  if (stale <= f.written) return;
  // A file that is not as long as the earlier text was changed by another
  // program: it is left as it is, for the check at its close to report.
  FileFacts facts;
  if (f.os.Facts(&facts) == 0 && facts.size != stale) return;
  if (const int err = f.os.Resize(f.written)) Fail(f, "cannot write", err);
}

void DiskFileTable::Flush(int n) {
  File& f = Get(n);
  if (!f.writing) Fail(f, "cannot write", EBADF);
  Flush(f);
  CutStale(f);
}

void DiskFileTable::CloseAll() {
  WaitForLoans();
  for (int n = 0; files_.First(&n);) Close(n);
}

bool DiskFileTable::CloseAllAfterFailure(std::string* err) {
  WaitForLoans();
  bool ok = true;
  auto close = [&](int n) {
    try {
      Close(n, false);
    } catch (const RunError& e) {
      if (ok && err) *err = e.what();
      ok = false;
    }
  };
  for (int n = 0; files_.First(&n);) close(n);
  return ok;
}

DiskFileTable::File& DiskFileTable::Get(int n) {
  if (File* f = files_.Find(n)) return *f;
  FailNotOpen(n);
}

void DiskFileTable::Fill(File& f, std::size_t at_most) {
  if (f.eof) return;
  f.base += f.len;
  f.pos = f.len = 0;
  const std::size_t want = std::min({f.buf.size(), f.next_read, std::max<std::size_t>(at_most, 1)});
  f.next_read = std::min(f.buf.size(), f.next_read * 2);
  if (f.expected) {
    // A work file read back is read in whole chunks, each checked; the
    // buffer then starts at the chunk that holds the next byte.
    const std::uint64_t start = f.base, size = f.expected->size;
    if (start >= size) {
      f.eof = true;
      return;
    }
    const std::uint64_t first = start / kHashChunk * kHashChunk;
    const std::uint64_t wanted_end = (start + want + kHashChunk - 1) / kHashChunk * kHashChunk;
    const std::uint64_t end = std::min({size, wanted_end, first + f.buf.size()});
    ReadChecked(f, first, end, f.buf.data());
    f.base = first;
    f.pos = static_cast<std::size_t>(start - first);
    f.len = static_cast<std::size_t>(end - first);
    return;
  }
  // Reads at the offset the buffer stands for, so that a jump costs no call
  // of its own.
  ReadBufferUpTo(f, want);
  if (f.len == 0) f.eof = true;
}

void DiskFileTable::ReadBufferUpTo(File& f, std::size_t want) {
  while (f.len < want) {
    std::size_t got = 0;
    if (const int err = f.os.ReadAt(f.buf.data() + f.len, want - f.len, f.base + f.len, &got))
      Fail(f, "cannot read", err);
    if (got == 0) return;
    f.len += got;
  }
}

void DiskFileTable::ReadChecked(File& f, std::uint64_t first, std::uint64_t end, char* out) {
  const WrittenText& text = *f.expected;
  const auto n = static_cast<std::size_t>(end - first);
  for (std::size_t done = 0; done < n;) {
    std::size_t got = 0;
    if (const int err = f.os.ReadAt(out + done, n - done, first + done, &got)) Fail(f, "cannot read", err);
    if (got == 0) FailChanged(f);
    done += got;
  }
  for (std::uint64_t at = first; at < end; at += kHashChunk) {
    const std::size_t chunk = static_cast<std::size_t>(at / kHashChunk);
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kHashChunk, end - at));
    if (chunk >= text.chunks.size() || HashBytes(out + (at - first), length) != text.chunks[chunk])
      FailChanged(f);
    f.checked[chunk] = true;
  }
}

void DiskFileTable::ReadRangeChecked(File& f, std::uint64_t from, std::uint64_t to, std::string& out) {
  // One read takes the range into its place in out and the rest of the
  // chunks at its two ends beside it, so that every chunk it touches is
  // checked whole.
  const WrittenText& text = *f.expected;
  const std::uint64_t first = from / kHashChunk * kHashChunk;
  const std::uint64_t end = std::min(text.size, (to + kHashChunk - 1) / kHashChunk * kHashChunk);
  const std::size_t old = out.size();
  out.resize(old + static_cast<std::size_t>(to - from));
  char* const dst = out.data() + old;
  char before[kHashChunk], after[kHashChunk];
  const OsFile::Piece pieces[3] = {{before, static_cast<std::size_t>(from - first)},
                                   {dst, static_cast<std::size_t>(to - from)},
                                   {after, static_cast<std::size_t>(end - to)}};
  std::size_t got = 0;
  if (const int err = f.os.ReadAtInto(pieces, 3, first, &got)) Fail(f, "cannot read", err);
  if (got != end - first) FailChanged(f);
  // Where each piece starts in the file.
  const std::uint64_t starts[3] = {first, from, to};
  char chunk_bytes[kHashChunk];
  for (std::uint64_t at = first; at < end; at += kHashChunk) {
    const std::size_t chunk = static_cast<std::size_t>(at / kHashChunk);
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kHashChunk, end - at));
    const char* bytes = chunk_bytes;
    if (at >= from && at + length <= to) {
      bytes = dst + (at - from);
    } else {
      // A chunk at an end of the range, put together from its pieces.
      for (int k = 0; k < 3; ++k) {
        const std::uint64_t lo = std::max(at, starts[k]), hi = std::min(at + length, starts[k] + pieces[k].size);
        if (lo < hi)
          std::memcpy(chunk_bytes + (lo - at), pieces[k].data + (lo - starts[k]), static_cast<std::size_t>(hi - lo));
      }
    }
    if (chunk >= text.chunks.size() || HashBytes(bytes, length) != text.chunks[chunk]) FailChanged(f);
    f.checked[chunk] = true;
  }
}

void DiskFileTable::CheckUnread(File& f) {
  const std::uint64_t size = f.expected->size;
  for (std::size_t c = 0; c < f.checked.size();) {
    if (f.checked[c]) {
      ++c;
      continue;
    }
    // A run of unread chunks, read in pieces of the buffer's size.
    std::size_t e = c;
    const std::size_t most = f.buf.size() / kHashChunk;
    while (e < f.checked.size() && !f.checked[e] && e - c < most) ++e;
    const std::uint64_t first = c * kHashChunk, end = std::min<std::uint64_t>(size, e * kHashChunk);
    f.eof = false;
    f.pos = f.len = 0;
    ReadChecked(f, first, end, f.buf.data());
    c = e;
  }
}

void DiskFileTable::FailChanged(const File& f) {
  throw RunError(f.name + ": changed by another program since this run wrote it: its bytes "
                 "differ from those written");
}

void DiskFileTable::Flush(File& f) {
  if (f.len == 0) return;
  const std::size_t n = f.len;
  f.len = 0;
  if (f.hashing) f.hasher.Add(f.buf.data(), n);
  if (const int err = f.os.Write(f.buf.data(), n)) Fail(f, "cannot write", err);
}

void DiskFileTable::Put(File& f, const char* data, std::size_t n) {
  if (!f.writing) Fail(f, "cannot write", EBADF);
  if (n == 0) return;
  f.written += n;
  // A large piece goes to the file from where it is once the bytes before
  // it are written out: when they do not leave room for it, or when there
  // are none, as at the start of each text of a file written text by text.
  // Copying it into the buffer would cost more than the call it saves.
  const bool large = n >= f.buf.size() / 2;
  if (f.len + n <= f.buf.size() && !(large && f.len == 0)) {
    std::memcpy(f.buf.data() + f.len, data, n);
    f.len += n;
    return;
  }
  Flush(f);
  if (large) {
    if (f.hashing) f.hasher.Add(data, n);
    if (const int err = f.os.Write(data, n)) Fail(f, "cannot write", err);
    return;
  }
  std::memcpy(f.buf.data(), data, n);
  f.len = n;
}

bool DiskFileTable::AtEnd(int n) {
  File& f = Get(n);
  if (f.writing) return true;
  if (f.pos < f.len) return false;
  Fill(f, f.buf.size());
  return f.pos >= f.len;
}

std::uint64_t DiskFileTable::LineLengthAhead(File& f) {
  FileFacts facts;
  if (f.os.Facts(&facts) != 0 || !facts.regular) return 0;
  ByteBuffer ahead;
  ahead.Allocate(kBufferSize);
  std::uint64_t length = f.len - f.pos;
  std::uint64_t at = f.base + f.len;
  for (;;) {
    std::size_t n = 0;
    // A failing read is met again, and reported, when the line is read.
    if (f.os.ReadAt(ahead.data(), ahead.size(), at, &n) != 0 || n == 0) return length;
    if (const void* nl = std::memchr(ahead.data(), '\n', n))
      return length + static_cast<std::size_t>(static_cast<const char*>(nl) - ahead.data());
    length += n;
    at += n;
  }
}

void DiskFileTable::JoinLongLine(File& f, std::string& out) {
  if (const std::uint64_t length = LineLengthAhead(f); length > out.capacity()) {
    if (length > out.max_size()) throw std::bad_alloc();
    out.reserve(static_cast<std::size_t>(length));
  }
  out.append(f.buf.data() + f.pos, f.len - f.pos);
  f.pos = f.len;
  f.last_lf = false;
  for (;;) {
    Fill(f, f.buf.size());
    if (f.pos >= f.len) break;
    const char* s2 = f.buf.data() + f.pos;
    const std::size_t left = f.len - f.pos;
    const char* nl2 = static_cast<const char*>(std::memchr(s2, '\n', left));
    if (nl2) {
      out.append(s2, nl2);
      f.pos += static_cast<std::size_t>(nl2 - s2) + 1;
      f.last_lf = true;
      break;
    }
    out.append(s2, left);
    f.pos = f.len;
  }
}

bool DiskFileTable::ReadBehindUnread(File& f) {
  // A work file read back is read in whole checked chunks (see Fill).
  if (f.expected || f.eof || f.pos == 0) return false;
  const std::size_t left = f.len - f.pos;
  std::memmove(f.buf.data(), f.buf.data() + f.pos, left);
  f.base += f.pos;
  f.pos = 0;
  f.len = left;
  const std::size_t want = std::min(f.buf.size(), left + f.next_read);
  f.next_read = std::min(f.buf.size(), f.next_read * 2);
  ReadBufferUpTo(f, want);
  return f.len > left;
}

bool DiskFileTable::StartLine(int n, File& f, std::string_view* line) {
  if (AtEnd(n))
    FailPastEnd(f.name, f.line);
  ++f.line;
  const char* start = f.buf.data() + f.pos;
  const char* nl = static_cast<const char*>(std::memchr(start, '\n', f.len - f.pos));
  if (!nl && ReadBehindUnread(f)) {
    // The line began near the end of the buffer: most often it ends in
    // what was read behind it.
    start = f.buf.data() + f.pos;
    nl = static_cast<const char*>(std::memchr(start, '\n', f.len - f.pos));
  }
  if (!nl) return false;
  *line = std::string_view(start, static_cast<std::size_t>(nl - start));
  f.pos += line->size() + 1;
  f.last_lf = true;
  return true;
}

std::string_view DiskFileTable::ReadLineView(int n) {
  File& f = Get(n);
  std::string_view line;
  if (!StartLine(n, f, &line)) {
    // The line goes on in the next buffer (or ends with the file).
    f.joined.clear();
    JoinLongLine(f, f.joined);
    line = f.joined;
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view DiskFileTable::Buffered(int n) {
  if (AtEnd(n)) return {};
  File& f = Get(n);
  return std::string_view(f.buf.data() + f.pos, f.len - f.pos);
}

void DiskFileTable::Consume(int n, std::size_t bytes, long lines) {
  File& f = Get(n);
  f.pos += std::min(bytes, f.len - f.pos);
  f.line += lines;
}

void DiskFileTable::ReadLine(int n, std::string& line) {
  File& f = Get(n);
  std::string_view in_buffer;
  if (StartLine(n, f, &in_buffer)) {
    line.assign(in_buffer);
  } else {
    // Put together in line itself, not beside it.
    line.clear();
    JoinLongLine(f, line);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

bool DiskFileTable::LastLineHadLf(int n) { return Get(n).last_lf; }

void DiskFileTable::WriteLine(int n, std::string_view line) {
  File& f = Get(n);
  if (f.writing && f.len + line.size() + 2 <= f.buf.size()) {
    char* at = f.buf.data() + f.len;
    std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
    f.len += line.size() + 2;
    f.written += line.size() + 2;
    return;
  }
  Put(f, line.data(), line.size());
  Put(f, "\r\n", 2);
}

std::uint64_t DiskFileTable::Written(int n) { return Get(n).written; }

void DiskFileTable::WriteBytes(int n, std::string_view bytes) {
  Put(Get(n), bytes.data(), bytes.size());
}

std::uint64_t DiskFileTable::Tell(int n) {
  File& f = Get(n);
  return f.base + f.pos;
}

void DiskFileTable::Seek(int n, std::uint64_t offset) {
  File& f = Get(n);
  if (offset >= f.base && offset <= f.base + f.len) {
    f.pos = static_cast<std::size_t>(offset - f.base);
    return;
  }
  // The next read starts there and fetches only a little.
  f.base = offset;
  f.pos = f.len = 0;
  f.eof = false;
  f.next_read = kFirstReadAfterSeek;
}

void DiskFileTable::CopyRange(int dst, int src, std::uint64_t from, std::uint64_t to) {
  File& out = Get(dst);
  Seek(src, from);
  File& in = Get(src);
  std::uint64_t left = to - from;
  while (left > 0) {
    if (in.pos >= in.len) {
      // Only what the range still needs is read.
      in.next_read = in.buf.size();
      Fill(in, left < in.buf.size() ? static_cast<std::size_t>(left) : in.buf.size());
      if (in.pos >= in.len) Fail(in, "file ended before the expected data", 0);
    }
    std::size_t chunk = in.len - in.pos;
    if (chunk > left) chunk = static_cast<std::size_t>(left);
    Put(out, in.buf.data() + in.pos, chunk);
    in.pos += chunk;
    left -= chunk;
  }
}

void DiskFileTable::ReadRange(int n, std::uint64_t from, std::uint64_t to, std::string& out) {
  File& in = Get(n);
  if (in.writing) Fail(in, "cannot read", EBADF);
  const std::size_t old = out.size();
  if (in.expected) {
    if (to > in.expected->size) Fail(in, "file ended before the expected data", 0);
    if (from < to) ReadRangeChecked(in, from, to, out);
    return;
  }
  out.resize(old + static_cast<std::size_t>(to - from));
  std::size_t done = 0;
  while (from + done < to) {
    std::size_t got = 0;
    if (const int err = in.os.ReadAt(out.data() + old + done, static_cast<std::size_t>(to - from) - done,
                                     from + done, &got))
      Fail(in, "cannot read", err);
    if (got == 0) Fail(in, "file ended before the expected data", 0);
    done += got;
  }
}

const std::string& DiskFileTable::NameOf(int n) { return Get(n).name; }

long DiskFileTable::LineNumber(int n) { return Get(n).line; }

}  // namespace kav
