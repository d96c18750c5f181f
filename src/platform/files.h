// Sequential text files known by number, in one working folder.
// Lines are read up to LF, with a CR before it dropped; every written line
// gets CR LF. Every other byte passes through unchanged. Any failure to open,
// read or write throws RunError naming the file and the cause.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chunk_hash.h"
#include "platform/line_writer.h"
#include "platform/os_file.h"

namespace kav {

class FileTable;

// One file of a table lent to a thread of the run, which alone writes it
// until the file is given back: meanwhile every use of its number through
// the table fails at once. Given back by GiveBack, once the thread is done
// with it, or else when the handle is destroyed; the file stays open in
// the table either way, with every byte written through the handle. The
// table outlives its handles.
class LentFile : public LineWriter {
 public:
  LentFile() = default;
  ~LentFile() override { GiveBack(); }
  LentFile(LentFile&& other) noexcept { *this = std::move(other); }
  LentFile& operator=(LentFile&& other) noexcept;
  LentFile(const LentFile&) = delete;
  LentFile& operator=(const LentFile&) = delete;

  // Whether a file is held (a handle made empty, moved from or given back holds none).
  bool Held() const { return table_ != nullptr; }
  int Number() const { return n_; }
  // As FileTable::CreateWorkFile, under the name the file was lent with.
  void CreateWorkFile(bool read_back = true);
  // As FileTable::Rewrite, Flush and IsWriting.
  void Rewrite(bool read_back = true);
  void Flush();
  bool IsWriting() const;
  void WriteLine(std::string_view line) override;
  void WriteBytes(std::string_view bytes) override;
  std::uint64_t Written() override;
  // The table may use the number again.
  void GiveBack() noexcept;

 private:
  friend class FileTable;
  LentFile(FileTable& table, int n) : table_(&table), n_(n) {}
  FileTable* table_ = nullptr;
  int n_ = -1;
};

// A number of a table, written as a LineWriter.
class NumberedFile : public LineWriter {
 public:
  NumberedFile(FileTable& files, int n) : files_(files), n_(n) {}
  void WriteLine(std::string_view line) override;
  void WriteBytes(std::string_view bytes) override;
  std::uint64_t Written() override;

 private:
  FileTable& files_;
  int n_;
};

// An exclusive lock on the work files of a folder, held from before they
// are emptied to the end of the run, so that a second run in the same folder
// stops instead of overwriting them. The lock is taken on the first work
// file itself (made when missing, never emptied here), so no file but the
// work files is ever made.
class WorkFolderLock {
 public:
  WorkFolderLock() = default;
  ~WorkFolderLock();
  WorkFolderLock(const WorkFolderLock&) = delete;
  WorkFolderLock& operator=(const WorkFolderLock&) = delete;
  // Locks file `name` of the folder of files; throws RunError naming the
  // folder when another run holds it, or the file when it cannot be opened.
  void Take(const FileTable& files, const std::string& name);
  void Release();
  bool Held() const { return lock_.Held(); }

 private:
  OsFileLock lock_;
};

class FileTable {
 public:
  explicit FileTable(std::filesystem::path dir = ".");
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // The folder the names are taken in.
  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path PathOf(const std::string& name) const;

  // Opens an existing file for reading; a folder is refused. A file this
  // table has written and closed must still be what it wrote (the same
  // file, size and time of its last change); otherwise it was changed by
  // something else, and the open fails saying so.
  void OpenRead(int n, const std::string& name);
  // Like OpenRead, but reports failure instead of throwing; err gets the cause.
  bool TryOpenRead(int n, const std::string& name, std::string* err);
  // Creates (or empties) a file for writing.
  void Create(int n, const std::string& name);
  // The same for a work file of the run: one left by an earlier run is
  // written over from its first byte and cut to what this run wrote at the
  // next Flush or Close (a run that is killed may leave the earlier
  // file's tail behind what it wrote). What it is written is hashed, and
  // reading it back checks every byte against the hashes; a file written
  // with read_back false (its text is kept in memory) is refused when it
  // is opened for reading.
  void CreateWorkFile(int n, const std::string& name, bool read_back = true);
  void Close(int n);
  void CloseAll();
  // After a failed run: writes out what every writing file still holds in
  // its buffer, so that each keeps what was written to it, and closes every
  // file. Returns false, with the first failure in *err, when a write fails.
  bool CloseAllAfterFailure(std::string* err);
  // Starts a file open for writing anew, as Create would, without closing
  // it: the writing goes on from its first byte, and the next Flush or
  // Close leaves the file holding only what was written since. A work
  // file's new text is hashed as CreateWorkFile says.
  void Rewrite(int n, bool read_back = true);
  // Writes out what a writing file holds back in its buffer.
  void Flush(int n);
  bool IsWriting(int n) const;

  bool AtEnd(int n);
  // Reads the next line; reading past the end throws. A line longer than
  // the buffer is held once, in line: in a regular file its length is
  // found before it is read, so that line grows only once.
  std::string ReadLine(int n);
  void ReadLine(int n, std::string& line);
  // Whether the line read last ended with LF (else with the end of the file).
  bool LastLineHadLf(int n);
  // The same, without a copy: the text stays valid until the next call on file n.
  std::string_view ReadLineView(int n);
  // For readers that split lines themselves: the unread bytes the buffer of
  // file n holds (read in first when it holds none; empty at the end), and
  // the mark of the first `bytes` of them as read, `lines` lines in all.
  std::string_view Buffered(int n);
  void Consume(int n, std::size_t bytes, long lines);
  void WriteLine(int n, std::string_view line);
  // Writes bytes as they are, without a line end.
  void WriteBytes(int n, std::string_view bytes);
  // Bytes written to file n since it was created, those still in the buffer included.
  std::uint64_t Written(int n);

  // Byte offset of the next unread line of a file open for reading, and a
  // jump back to such an offset.
  std::uint64_t Tell(int n);
  void Seek(int n, std::uint64_t offset);
  // Copies bytes [from, to) of reading file src to writing file dst as they are.
  void CopyRange(int dst, int src, std::uint64_t from, std::uint64_t to);
  // Appends bytes [from, to) of reading file n to out, straight from the
  // file; the reading position stays as it was.
  void ReadRange(int n, std::uint64_t from, std::uint64_t to, std::string& out);

  // Called with the name of every file just before it is opened for
  // reading (tests change work files there as another program might).
  void OnOpenRead(std::function<void(const std::string&)> hook) { on_open_read_ = std::move(hook); }

  const std::string& NameOf(int n);
  // Number of lines read so far from file n (the line just read has this number).
  long LineNumber(int n);
  bool IsOpen(int n) const;

  // Lends file n, named name, to a thread: open or not, it is written
  // through the handle alone until it is given back, and every use of n
  // through the table meanwhile throws RunError naming the file. Numbers
  // below kSlots can be lent, each to one handle at a time. CloseAll
  // refuses to run while a file is lent; CloseAllAfterFailure closes the
  // others and reports the lent one.
  LentFile Lend(int n, const std::string& name);
  // Numbers below kSlots (all the tool uses) are found without a search.
  static constexpr int kSlots = 8;

 private:
  friend class LentFile;
  struct File;

  File& Get(int n);
  // File n whether or not it is lent: for its handle.
  File& GetLent(int n);
  bool Lent(int n) const {
    return n >= 0 && n < kSlots && lent_[static_cast<std::size_t>(n)].load(std::memory_order_acquire);
  }
  // Throws when file n is lent.
  void RefuseLent(int n) const {
    if (Lent(n)) FailLent(n);
  }
  [[noreturn]] void FailLent(int n) const;
  void WriteLine(File& f, std::string_view line);
  std::unique_ptr<File>& Slot(int n);
  const File* Find(int n) const;
  // Reads the next piece of a reading file, at most at_most bytes.
  void Fill(File& f, std::size_t at_most);
  // Writes out what waits in the buffer of a writing file.
  void Flush(File& f);
  void CutStale(File& f);
  void Rewrite(File& f, bool read_back);
  void Open(int n, const std::string& name, bool overwrite, bool hashing);
  // Reads the rest of a line that runs over the end of the buffer into out
  // (which holds nothing yet), up to LF or the end of the file.
  void JoinLongLine(File& f, std::string& out);
  // Starts reading the next line of file n; true with the line in *line
  // when it ends within the buffer, false when it goes on beyond it.
  bool StartLine(int n, File& f, std::string_view* line);
  // The bytes from the unread part of the buffer on to the next LF (or the
  // end of the file), found by reading ahead; 0 when the file is no regular
  // file, whose bytes may not be read twice.
  std::uint64_t LineLengthAhead(File& f);
  void Put(File& f, const char* data, std::size_t n);
  [[noreturn]] void Fail(const File& f, const std::string& what, int err);
  // Closes file n; a writing file is first checked to hold exactly the bytes
  // written to it, unless check is false (after a failure).
  void Close(int n, bool check);

  // Each file this table wrote, noted when it was closed: its facts, and
  // for a work file the hashes of what was written, which every read of it
  // is checked against.
  struct ClosedFile {
    FileFacts facts;
    std::shared_ptr<const WrittenText> text;
    bool read_back = true;
  };
  std::map<std::string, ClosedFile> closed_;
  // Over closed_: a lent file is closed, and may be made, on its thread.
  std::mutex closed_m_;
  // Reads bytes [first, end) of a checked file into out, first on a chunk
  // border and end on one or at the end of what was written, and checks
  // every chunk against the hashes of what the run wrote.
  void ReadChecked(File& f, std::uint64_t first, std::uint64_t end, char* out);
  [[noreturn]] void FailChanged(const File& f);
  // Appends bytes [from, to) of a checked file to out, checking every chunk
  // they touch.
  void ReadRangeChecked(File& f, std::uint64_t from, std::uint64_t to, std::string& out);
  // Checks the chunks of a checked file that were never read.
  void CheckUnread(File& f);
  std::function<void(const std::string&)> on_open_read_;

  std::filesystem::path dir_;
  std::array<std::unique_ptr<File>, kSlots> slots_;
  std::map<int, std::unique_ptr<File>> others_;
  // Which slots are lent, and their names; a name is set before its slot
  // is marked lent, and stays as it is until it is given back.
  std::array<std::atomic<bool>, kSlots> lent_{};
  std::array<std::string, kSlots> lent_names_;
};

}  // namespace kav
