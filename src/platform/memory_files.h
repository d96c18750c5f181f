// Numbered files (platform/files.h) that are named byte strings in memory,
// read and written by the same line rules and failing with the same texts
// as the files of a folder: for tests of what reads and writes the files.
// A file holds what was written to it up to its last Flush or Close; a file
// no one wrote is put there with Store. Nothing else changes a file, so
// there is nothing to check when it is read back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_slots.h"
#include "platform/files.h"

namespace kav {

class MemoryFileTable : public FileTable {
 public:
  MemoryFileTable();
  ~MemoryFileTable() override;

  // Makes the file of that name hold text, as another program would.
  void Store(const std::string& name, std::string text);
  // What the file of that name holds, or nothing when there is none.
  std::optional<std::string> TextOf(const std::string& name) const;

  // The files are in no folder: both throw.
  const std::filesystem::path& Dir() const override;
  std::filesystem::path PathOf(const std::string& name) const override;
  bool SizeOf(const std::string& name, std::uint64_t* size) const override;

  using FileTable::OpenRead;
  bool TryOpenRead(int n, const std::string& name, std::string* err) override;
  void Create(int n, const std::string& name) override;
  void CreateWorkFile(int n, const std::string& name, bool read_back = true) override;
  void Close(int n) override;
  void CloseAll() override;
  bool CloseAllAfterFailure(std::string* err) override;
  void Rewrite(int n, bool read_back = true) override;
  void Flush(int n) override;
  bool IsWriting(int n) const override;

  bool AtEnd(int n) override;
  using FileTable::ReadLine;
  void ReadLine(int n, std::string& line) override;
  bool LastLineHadLf(int n) override;
  std::string_view ReadLineView(int n) override;
  // The whole unread rest of the file.
  std::string_view Buffered(int n) override;
  void Consume(int n, std::size_t bytes, long lines) override;
  void WriteLine(int n, std::string_view line) override;
  void WriteBytes(int n, std::string_view bytes) override;
  std::uint64_t Written(int n) override;

  std::uint64_t Tell(int n) override;
  void Seek(int n, std::uint64_t offset) override;
  void CopyRange(int dst, int src, std::uint64_t from, std::uint64_t to) override;
  void ReadRange(int n, std::uint64_t from, std::uint64_t to, std::string& out) override;

  const std::string& NameOf(int n) override;
  long LineNumber(int n) override;
  bool IsOpen(int n) const override;

 private:
  struct File;
  // The files by name, each with whether it may be read back; shared with
  // the tables of the files this one lends.
  struct Stored {
    std::shared_ptr<const std::string> text;
    bool read_back = true;
  };
  struct Shelf {
    mutable std::mutex m;
    std::map<std::string, Stored> files;
  };

  File& Get(int n);
  std::unique_ptr<FileTable> MoveOut(int n) override;
  void MoveIn(int n, FileTable& lent) noexcept override;
  File& Writing(int n);
  void Open(int n, const std::string& name, bool work, bool read_back);
  // Makes what file f was written the text of its name.
  void Publish(File& f, bool last);

  std::shared_ptr<Shelf> shelf_;
  FileSlots<File> files_;
};

}  // namespace kav
