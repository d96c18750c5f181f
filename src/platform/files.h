// Sequential text files known by number, the way the conversion sees them.
// Lines are read up to LF, with a CR before it dropped; every written line
// gets CR LF. Every other byte passes through unchanged. Any failure to open,
// read or write throws RunError naming the file and the cause.
//
// Two tables keep the files: DiskFileTable (platform/disk_files.h), the
// files of a folder, and MemoryFileTable (platform/memory_files.h), named
// byte strings in memory, for tests.
//
// A table is used by one thread, but for the files it lends: a thread that
// is to write a file beside the others gets it as a LentFile, and while it
// has it every use of that number through the table fails at once.
// Threads that keep to different numbers of one table (and lend and give
// back) do not meet: what the table shares between its files is kept
// under a lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os_file.h"

namespace kav {

class FileTable;
class LentFile;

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
  FileTable();
  virtual ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // The folder on disk the names are taken in, for what a run checks there
  // beyond its numbered files (names taken, the lock, sizes). A table whose
  // files are in memory has none, and throws.
  virtual const std::filesystem::path& Dir() const = 0;
  virtual std::filesystem::path PathOf(const std::string& name) const = 0;
  // The size of the file of that name as it stands now, whoever wrote it;
  // false when there is none or it cannot be told.
  virtual bool SizeOf(const std::string& name, std::uint64_t* size) const = 0;

  // Opens an existing file for reading; a folder is refused. A file this
  // table has written and closed must still be what it wrote; otherwise it
  // was changed by something else, and the open fails saying so.
  void OpenRead(int n, const std::string& name);
  // Like OpenRead, but reports failure instead of throwing; err gets the cause.
  virtual bool TryOpenRead(int n, const std::string& name, std::string* err) = 0;
  // Creates (or empties) a file for writing.
  virtual void Create(int n, const std::string& name) = 0;
  // The same for a work file of the run: one left by an earlier run is
  // written over, and holds only what this run wrote from the next Flush
  // or Close on. A file written with read_back false (its text is kept in
  // memory) is refused when it is opened for reading.
  virtual void CreateWorkFile(int n, const std::string& name, bool read_back = true) = 0;
  // Closing a number that is not open does nothing.
  virtual void Close(int n) = 0;
  // Both close the files lent out as well, once they are given back: they
  // wait for that, so a thread that holds a lent file must not call them.
  virtual void CloseAll() = 0;
  // After a failed run: writes out what every writing file still holds in
  // its buffer, so that each keeps what was written to it, and closes every
  // file. Returns false, with the first failure in *err, when a write fails.
  virtual bool CloseAllAfterFailure(std::string* err) = 0;
  // Starts a file open for writing anew, as Create would, without closing
  // it: the writing goes on from its first byte, and the next Flush or
  // Close leaves the file holding only what was written since. read_back
  // is as for CreateWorkFile.
  virtual void Rewrite(int n, bool read_back = true) = 0;
  // Writes out what a writing file holds back in its buffer.
  virtual void Flush(int n) = 0;
  virtual bool IsWriting(int n) const = 0;

  virtual bool AtEnd(int n) = 0;
  // Reads the next line; reading past the end throws.
  std::string ReadLine(int n);
  virtual void ReadLine(int n, std::string& line) = 0;
  // Whether the line read last ended with LF (else with the end of the file).
  virtual bool LastLineHadLf(int n) = 0;
  // The same, without a copy: the text stays valid until the next call on file n.
  virtual std::string_view ReadLineView(int n) = 0;
  // For readers that split lines themselves: the unread bytes the buffer of
  // file n holds (read in first when it holds none; empty at the end), and
  // the mark of the first `bytes` of them as read, `lines` lines in all.
  virtual std::string_view Buffered(int n) = 0;
  virtual void Consume(int n, std::size_t bytes, long lines) = 0;
  virtual void WriteLine(int n, std::string_view line) = 0;
  // Writes bytes as they are, without a line end.
  virtual void WriteBytes(int n, std::string_view bytes) = 0;
  // Bytes written to file n since it was created, those still in the buffer included.
  virtual std::uint64_t Written(int n) = 0;

  // Byte offset of the next unread line of a file open for reading, and a
  // jump back to such an offset.
  virtual std::uint64_t Tell(int n) = 0;
  virtual void Seek(int n, std::uint64_t offset) = 0;
  // Copies bytes [from, to) of reading file src to writing file dst as they are.
  virtual void CopyRange(int dst, int src, std::uint64_t from, std::uint64_t to) = 0;
  // Appends bytes [from, to) of reading file n to out; the reading
  // position stays as it was.
  virtual void ReadRange(int n, std::uint64_t from, std::uint64_t to, std::string& out) = 0;

  virtual const std::string& NameOf(int n) = 0;
  // Number of lines read so far from file n (the line just read has this number).
  virtual long LineNumber(int n) = 0;
  virtual bool IsOpen(int n) const = 0;

  // Lends file n, open or not, to another thread until the handle gives it
  // back. Until then every use of n through this table, IsOpen included,
  // throws RunError naming the file as in use by another thread. The
  // handle holds the file in a table of its own, which has that number
  // alone and lends nothing on.
  LentFile Lend(int n);

 protected:
  // The failures every table reports alike.
  [[noreturn]] static void FailFile(const std::string& name, const std::string& what, int err);
  [[noreturn]] static void FailPastEnd(const std::string& name, long line);
  // Also when n is lent: then it names the file in use.
  [[noreturn]] void FailNotOpen(int n) const;
  // Why a work file written without read_back is refused for reading.
  static const char* const kNotForReadingBack;

  // What the tables ask on their slow paths, where a number is not open.
  // Every open of file n as name starts with CheckOpen: refused while n is
  // lent, and in a lent file's table for any number but its own.
  void CheckOpen(int n, const std::string& name);
  // Throws while n is lent.
  void CheckNotLent(int n) const;
  // CloseAll and CloseAllAfterFailure start here: until every file lent
  // out is back.
  void WaitForLoans();
  // The first thing the destructor of a table does: files still lent out
  // are closed by their handles when those end, keeping what was written
  // to them, since no table takes them back.
  void EndLoans() noexcept;

  // The table's side of a loan: a table of its own, of the same kind,
  // sharing what this one shares between its files, that holds file n
  // (nothing when n is not open); and file n taken back from it, as the
  // thread left it.
  virtual std::unique_ptr<FileTable> MoveOut(int n) = 0;
  virtual void MoveIn(int n, FileTable& lent) noexcept = 0;

 private:
  friend class LentFile;
  struct Loans;
  std::shared_ptr<Loans> loans_;
  // In a lent file's table: its number, and the loans of the table that lent it.
  int lent_number_ = -1;
  std::shared_ptr<Loans> lender_;
};

// A file lent to one thread by FileTable::Lend. Movable, not copyable; a
// handle moved from holds nothing. Given back, with everything written
// through it, by GiveBack or when the handle ends: a handle that is never
// given back explicitly is given back by its destructor, and one that
// outlives its table closes its file itself, keeping what was written.
// The table's owner uses the number again only after the give-back (it
// waits for the thread, as it must to know the file written).
class LentFile {
 public:
  LentFile() = default;
  LentFile(LentFile&& other) noexcept;
  LentFile& operator=(LentFile&& other) noexcept;
  ~LentFile() { GiveBack(); }

  explicit operator bool() const { return files_ != nullptr; }
  int Number() const { return n_; }
  // The table the file is held in, for code that works on a table; only
  // Number() is open in it, and no other number can be opened.
  FileTable& Files() { return *files_; }

  // The calls of a thread that writes the file, on its number.
  void Create(const std::string& name) { files_->Create(n_, name); }
  void CreateWorkFile(const std::string& name, bool read_back = true) {
    files_->CreateWorkFile(n_, name, read_back);
  }
  void Rewrite(bool read_back = true) { files_->Rewrite(n_, read_back); }
  void WriteLine(std::string_view line) { files_->WriteLine(n_, line); }
  void WriteBytes(std::string_view bytes) { files_->WriteBytes(n_, bytes); }
  void Flush() { files_->Flush(n_); }
  bool IsWriting() const { return files_->IsWriting(n_); }
  std::uint64_t Written() { return files_->Written(n_); }

  // Gives the file back, open or closed as the handle leaves it, to the
  // table that lent it; the handle then holds nothing.
  void GiveBack() noexcept;

 private:
  friend class FileTable;
  LentFile(std::shared_ptr<FileTable::Loans> loans, int n, std::unique_ptr<FileTable> files);

  std::shared_ptr<FileTable::Loans> loans_;
  int n_ = -1;
  std::unique_ptr<FileTable> files_;
};

}  // namespace kav
