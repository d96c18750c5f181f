// Sequential text files known by number, the way the conversion sees them.
// Lines are read up to LF, with a CR before it dropped; every written line
// gets CR LF. Every other byte passes through unchanged. Any failure to open,
// read or write throws RunError naming the file and the cause.
//
// Two tables keep the files: DiskFileTable (platform/disk_files.h), the
// files of a folder, and MemoryFileTable (platform/memory_files.h), named
// byte strings in memory, for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/os_file.h"

namespace kav {

class FileTable;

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
  FileTable() = default;
  virtual ~FileTable() = default;
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // The folder on disk the names are taken in, for what a run checks there
  // beyond its numbered files (names taken, the lock, sizes). A table whose
  // files are in memory has none, and throws.
  virtual const std::filesystem::path& Dir() const = 0;
  virtual std::filesystem::path PathOf(const std::string& name) const = 0;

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

 protected:
  // The failures every table reports alike.
  [[noreturn]] static void FailFile(const std::string& name, const std::string& what, int err);
  [[noreturn]] static void FailPastEnd(const std::string& name, long line);
  [[noreturn]] void FailNotOpen(int n) const;
  // Why a work file written without read_back is refused for reading.
  static const char* const kNotForReadingBack;
};

}  // namespace kav
