/*
 * Open files sit in numbered slots, while their published texts sit by name on a shelf guarded by
 * a mutex. A reader shares ownership of the text it found when opening, and publishing puts a new
 * string in place instead of changing the old one, so an open reader is not disturbed. A writer
 * gathers bytes in its slot, and Publish carries them to the shelf on Flush and Close. A lent
 * table shares the shelf but has slots of its own.
 */
#include "platform/memory_files.h"

#include <algorithm>
#include <cerrno>

#include "platform/run_error.h"

namespace kav {

// Either text or bytes is in use, as writing tells: text stays null in a file being written, so it
// must not be followed before writing is checked.
struct MemoryFileTable::File {
  std::string name;
  bool writing = false;
  // Reading: the text as it was when the file was opened, and the next
  // unread byte of it.
  std::shared_ptr<const std::string> text;
  std::uint64_t pos = 0;
  long line = 0;
  bool last_lf = false;
  // Writing: all that was written since the file was created or started
  // anew, and whether it may be read back.
  std::string bytes;
  bool work = false;
  bool read_back = true;
};

MemoryFileTable::MemoryFileTable() : shelf_(std::make_shared<Shelf>()) {}

// Called here because files_ still exists and virtual calls still reach this class's MoveIn; in
// the base destructor neither would hold.
MemoryFileTable::~MemoryFileTable() { EndLoans(); }

// The slot moves whole, with its position, line count and unpublished bytes. Sharing the shelf
// makes what the lent table publishes visible here too.
std::unique_ptr<FileTable> MemoryFileTable::MoveOut(int n) {
  auto lent = std::make_unique<MemoryFileTable>();
  lent->shelf_ = shelf_;
  lent->files_.Put(n, files_.Take(n));
  return lent;
}

void MemoryFileTable::MoveIn(int n, FileTable& lent) noexcept {
  // The cast is unchecked: lent must be a MemoryFileTable, as MoveOut makes.
  files_.Put(n, static_cast<MemoryFileTable&>(lent).files_.Take(n));
}

void MemoryFileTable::Store(const std::string& name, std::string text) {
  std::lock_guard<std::mutex> lock(shelf_->m);
  shelf_->files[name] = {std::make_shared<const std::string>(std::move(text)), true};
}

std::optional<std::string> MemoryFileTable::TextOf(const std::string& name) const {
  std::lock_guard<std::mutex> lock(shelf_->m);
  auto it = shelf_->files.find(name);
  if (it == shelf_->files.end()) return std::nullopt;
  return *it->second.text;
}

bool MemoryFileTable::SizeOf(const std::string& name, std::uint64_t* size) const {
  std::lock_guard<std::mutex> lock(shelf_->m);
  auto it = shelf_->files.find(name);
  if (it == shelf_->files.end()) return false;
  *size = it->second.text->size();
  return true;
}

const std::filesystem::path& MemoryFileTable::Dir() const {
  throw RunError("the files of this run are kept in memory, in no folder");
}

std::filesystem::path MemoryFileTable::PathOf(const std::string& name) const {
  throw RunError(name + ": kept in memory, in no folder");
}

MemoryFileTable::File& MemoryFileTable::Get(int n) {
  if (File* f = files_.Find(n)) return *f;
  FailNotOpen(n);
}

MemoryFileTable::File& MemoryFileTable::Writing(int n) {
  File& f = Get(n);
  if (!f.writing) FailFile(f.name, "cannot write", EBADF);
  return f;
}

bool MemoryFileTable::IsOpen(int n) const {
  if (files_.Find(n)) return true;
  CheckNotLent(n);
  return false;
}

bool MemoryFileTable::IsWriting(int n) const {
  const File* f = files_.Find(n);
  if (!f) CheckNotLent(n);
  return f && f->writing;
}

// The number's earlier file is closed before the lookup, so a file just written under n can be
// reopened by name with its last bytes. That close stands even when the opening then fails.
bool MemoryFileTable::TryOpenRead(int n, const std::string& name, std::string* err) {
  CheckOpen(n, name);
  if (IsOpen(n)) Close(n);
  Stored stored;
  {
    std::lock_guard<std::mutex> lock(shelf_->m);
    auto it = shelf_->files.find(name);
    if (it != shelf_->files.end()) stored = it->second;
  }
  // Store and Publish put no null text on the shelf, so null here means the name was not found.
  if (!stored.text) {
    if (err) *err = ErrorText(ENOENT);
    return false;
  }
  if (!stored.read_back) {
    if (err) *err = kNotForReadingBack;
    return false;
  }
  auto f = std::make_unique<File>();
  f->name = name;
  f->text = std::move(stored.text);
  files_.Put(n, std::move(f));
  return true;
}

void MemoryFileTable::Open(int n, const std::string& name, bool work, bool read_back) {
  CheckOpen(n, name);
  // Closing comes first because it may publish under the same name; done later, it would put the
  // old bytes over the emptied file.
  if (IsOpen(n)) Close(n);
  auto f = std::make_unique<File>();
  f->name = name;
  f->writing = true;
  f->work = work;
  f->read_back = read_back;
  // A file created is emptied at once; a work file holds its earlier text
  // until what this run writes takes its place.
  if (!work) Publish(*f, false);
  files_.Put(n, std::move(f));
}

void MemoryFileTable::Create(int n, const std::string& name) { Open(n, name, false, true); }

void MemoryFileTable::CreateWorkFile(int n, const std::string& name, bool read_back) {
  Open(n, name, true, read_back);
}

// The last call moves the bytes out, which leaves f unfit for another Publish. Flush copies them,
// since each publication replaces the whole text: "ab", Flush, "c", Close must leave "abc", not
// "c". The string is built before the lock is taken, to hold it briefly.
void MemoryFileTable::Publish(File& f, bool last) {
  auto text = last ? std::make_shared<const std::string>(std::move(f.bytes))
                   : std::make_shared<const std::string>(f.bytes);
  std::lock_guard<std::mutex> lock(shelf_->m);
  shelf_->files[f.name] = {std::move(text), f.read_back};
}

void MemoryFileTable::Close(int n) {
  std::unique_ptr<File> f = files_.Take(n);
  if (!f) CheckNotLent(n);
  if (f && f->writing) Publish(*f, true);
}

void MemoryFileTable::CloseAll() {
  // Lent files are not in files_, so they have to come back before the loop can close them.
  WaitForLoans();
  for (int n = 0; files_.First(&n);) Close(n);
}

bool MemoryFileTable::CloseAllAfterFailure(std::string*) {
  CloseAll();
  return true;
}

// Only the gathered bytes are dropped; the shelf keeps its text until the next Flush or Close. A
// file from Create ignores read_back and stays readable.
void MemoryFileTable::Rewrite(int n, bool read_back) {
  File& f = Writing(n);
  if (f.work) f.read_back = read_back;
  f.bytes.clear();
}

void MemoryFileTable::Flush(int n) { Publish(Writing(n), false); }

bool MemoryFileTable::AtEnd(int n) {
  const File& f = Get(n);
  // Testing writing first keeps the null text of a written file from being followed. Seek may have
  // set pos past the end, hence >=.
  return f.writing || f.pos >= f.text->size();
}

// The view points into the text this slot shares, so use it before the file is closed. With
// "ab\r\ncd" the first call finds LF at 3, returns "ab" and sets pos to 4; the second finds none,
// returns "cd", sets pos to 6 and clears last_lf.
std::string_view MemoryFileTable::ReadLineView(int n) {
  File& f = Get(n);
  if (AtEnd(n)) FailPastEnd(f.name, f.line);
  ++f.line;
  const std::string_view text = *f.text;
  const auto start = static_cast<std::size_t>(f.pos);
  const std::size_t nl = text.find('\n', start);
  f.last_lf = nl != std::string_view::npos;
  std::string_view line = text.substr(start, f.last_lf ? nl - start : std::string_view::npos);
  f.pos = f.last_lf ? nl + 1 : text.size();
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

void MemoryFileTable::ReadLine(int n, std::string& line) { line.assign(ReadLineView(n)); }

bool MemoryFileTable::LastLineHadLf(int n) { return Get(n).last_lf; }

std::string_view MemoryFileTable::Buffered(int n) {
  // This also keeps substr from throwing when pos lies past the end.
  if (AtEnd(n)) return {};
  const File& f = Get(n);
  return std::string_view(*f.text).substr(static_cast<std::size_t>(f.pos));
}

void MemoryFileTable::Consume(int n, std::size_t bytes, long lines) {
  File& f = Get(n);
  if (f.writing) return;
  // Stops at the end without ever moving back. With size 10, pos 8 and 5 bytes give 10; pos 12,
  // set by Seek, stays 12.
  f.pos = std::min<std::uint64_t>(f.pos + bytes, std::max<std::uint64_t>(f.pos, f.text->size()));
  f.line += lines;
}

void MemoryFileTable::WriteLine(int n, std::string_view line) {
  File& f = Writing(n);
  f.bytes.append(line);
  f.bytes.append("\r\n");
}

void MemoryFileTable::WriteBytes(int n, std::string_view bytes) { Writing(n).bytes.append(bytes); }

std::uint64_t MemoryFileTable::Written(int n) { return Get(n).bytes.size(); }

std::uint64_t MemoryFileTable::Tell(int n) { return Get(n).pos; }

void MemoryFileTable::Seek(int n, std::uint64_t offset) { Get(n).pos = offset; }

// The source position is set even for an empty range, which needs no writable target. A range past
// the end copies what exists and then fails: size 10, from 4, to 15 appends six bytes and leaves
// pos at 10.
void MemoryFileTable::CopyRange(int dst, int src, std::uint64_t from, std::uint64_t to) {
  File& out = Get(dst);
  File& in = Get(src);
  if (in.writing) FailFile(in.name, "cannot read", EBADF);
  in.pos = from;
  if (from >= to) return;
  if (!out.writing) FailFile(out.name, "cannot write", EBADF);
  const std::uint64_t size = in.text->size();
  const std::uint64_t end = std::min(to, std::max(from, size));
  if (from < end) out.bytes.append(*in.text, static_cast<std::size_t>(from), static_cast<std::size_t>(end - from));
  in.pos = end;
  if (end < to) FailFile(in.name, "file ended before the expected data", 0);
}

// Unlike CopyRange, this leaves the read position alone and checks the end first, so a range that
// is too long adds nothing to out.
void MemoryFileTable::ReadRange(int n, std::uint64_t from, std::uint64_t to, std::string& out) {
  const File& in = Get(n);
  if (in.writing) FailFile(in.name, "cannot read", EBADF);
  if (to > in.text->size()) FailFile(in.name, "file ended before the expected data", 0);
  if (from < to) out.append(*in.text, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

const std::string& MemoryFileTable::NameOf(int n) { return Get(n).name; }

long MemoryFileTable::LineNumber(int n) { return Get(n).line; }

}  // namespace kav
