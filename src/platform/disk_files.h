// The numbered files of a folder on disk (platform/files.h), read and
// written through a buffer of their own. A work file's text is hashed as it
// is written, and reading it back checks every byte against the hashes; a
// file this table wrote and closed must also still have the size and time
// of its last change it had then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chunk_hash.h"
#include "platform/file_slots.h"
#include "platform/files.h"
#include "platform/os_file.h"

namespace kav {

class DiskFileTable : public FileTable {
 public:
  explicit DiskFileTable(std::filesystem::path dir = ".");
  ~DiskFileTable() override;

  const std::filesystem::path& Dir() const override { return dir_; }
  std::filesystem::path PathOf(const std::string& name) const override;
  bool SizeOf(const std::string& name, std::uint64_t* size) const override;

  using FileTable::OpenRead;
  bool TryOpenRead(int n, const std::string& name, std::string* err) override;
  void Create(int n, const std::string& name) override;
  // One left by an earlier run is written over from its first byte and cut
  // to what this run wrote at the next Flush or Close (a run that is
  // killed may leave the earlier file's tail behind what it wrote).
  void CreateWorkFile(int n, const std::string& name, bool read_back = true) override;
  void Close(int n) override;
  void CloseAll() override;
  bool CloseAllAfterFailure(std::string* err) override;
  void Rewrite(int n, bool read_back = true) override;
  void Flush(int n) override;
  bool IsWriting(int n) const override;

  bool AtEnd(int n) override;
  // A line longer than the buffer is held once, in line: in a regular file
  // its length is found before it is read, so that line grows only once.
  using FileTable::ReadLine;
  void ReadLine(int n, std::string& line) override;
  bool LastLineHadLf(int n) override;
  std::string_view ReadLineView(int n) override;
  std::string_view Buffered(int n) override;
  void Consume(int n, std::size_t bytes, long lines) override;
  void WriteLine(int n, std::string_view line) override;
  void WriteBytes(int n, std::string_view bytes) override;
  std::uint64_t Written(int n) override;

  std::uint64_t Tell(int n) override;
  void Seek(int n, std::uint64_t offset) override;
  void CopyRange(int dst, int src, std::uint64_t from, std::uint64_t to) override;
  // Straight from the file.
  void ReadRange(int n, std::uint64_t from, std::uint64_t to, std::string& out) override;

  // Called with the name of every file just before it is opened for
  // reading (tests change work files there as another program might).
  void OnOpenRead(std::function<void(const std::string&)> hook) { on_open_read_ = std::move(hook); }

  const std::string& NameOf(int n) override;
  long LineNumber(int n) override;
  bool IsOpen(int n) const override;

 private:
  struct File;

  File& Get(int n);
  // Reads the next piece of a reading file, at most at_most bytes.
  void Fill(File& f, std::size_t at_most);
  // Moves the unread bytes of a reading file to the front of its buffer and
  // reads on behind them; false when that added nothing (nothing was read
  // yet, the file ended, or it is a work file read back in checked chunks).
  bool ReadBehindUnread(File& f);
  // Writes out what waits in the buffer of a writing file.
  void Flush(File& f);
  void CutStale(File& f);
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
  std::unique_ptr<FileTable> MoveOut(int n) override;
  void MoveIn(int n, FileTable& lent) noexcept override;
  // Closes file n; a writing file is first checked to hold exactly the bytes
  // written to it, unless check is false (after a failure).
  void Close(int n, bool check);

  // Each file this table wrote, noted when it was closed: its facts, and
  // for a work file the hashes of what was written, which every read of it
  // is checked against.
  // They are shared with the tables of the files this one lends.
  struct ClosedFile {
    FileFacts facts;
    std::shared_ptr<const WrittenText> text;
    bool read_back = true;
  };
  class ClosedFiles {
   public:
    std::optional<ClosedFile> Find(const std::string& name) const {
      std::lock_guard<std::mutex> lock(m_);
      auto it = files_.find(name);
      if (it == files_.end()) return std::nullopt;
      return it->second;
    }
    void Note(const std::string& name, ClosedFile file) {
      std::lock_guard<std::mutex> lock(m_);
      files_[name] = std::move(file);
    }
    void Forget(const std::string& name) {
      std::lock_guard<std::mutex> lock(m_);
      files_.erase(name);
    }

   private:
    mutable std::mutex m_;
    std::map<std::string, ClosedFile> files_;
  };
  std::shared_ptr<ClosedFiles> closed_;
  // Reads into the buffer behind its f.len bytes until it holds want bytes
  // or the file ends.
  void ReadBufferUpTo(File& f, std::size_t want);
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
  FileSlots<File> files_;
};

}  // namespace kav
