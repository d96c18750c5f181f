// The two kinds of file table, for tests that run against both: how each
// is made, and how a test puts a whole file in its place and reads one back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/disk_files.h"
#include "platform/memory_files.h"
#include "platform/run_error.h"
#include "test_support.h"

namespace kav::test {

struct TableKind {
  const char* name;
  std::function<std::unique_ptr<FileTable>(const ScratchDir&)> make;
  std::function<void(const ScratchDir&, FileTable&, const std::string&, const std::string&)> put;
  std::function<std::string(const ScratchDir&, FileTable&, const std::string&)> text;
};

inline const TableKind kOnDisk{
    "OnDisk", [](const ScratchDir& dir) { return std::make_unique<DiskFileTable>(dir.path()); },
    [](const ScratchDir& dir, FileTable&, const std::string& name, const std::string& bytes) {
      dir.Write(name, bytes);
    },
    [](const ScratchDir& dir, FileTable&, const std::string& name) { return dir.Read(name); }};

inline const TableKind kInMemory{
    "InMemory", [](const ScratchDir&) { return std::make_unique<MemoryFileTable>(); },
    [](const ScratchDir&, FileTable& files, const std::string& name, const std::string& bytes) {
      static_cast<MemoryFileTable&>(files).Store(name, bytes);
    },
    [](const ScratchDir&, FileTable& files, const std::string& name) {
      return static_cast<MemoryFileTable&>(files).TextOf(name).value_or("<none>");
    }};

// The message of the RunError that op throws, or "<no failure>".
inline std::string RunErrorOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const RunError& e) {
    return e.what();
  }
  return "<no failure>";
}

}  // namespace kav::test
