// The operating system's side of the files: identity, names beyond ASCII
// and the lock of the work files, on POSIX systems and on Windows alike.
#include "platform/os_file.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include <filesystem>

#include "platform/disk_files.h"
#include "platform/run_error.h"
#include "platform/utf8_path.h"
#include "test_support.h"

namespace kav {
namespace {

// Letters of Polish, German and Greek: no narrow code page of Windows holds
// all of them.
const std::string kWideName = "\xC5\x81\xC3\xB3" "d\xC5\xBA-Stra\xC3\x9F" "e-\xCE\xBB\xCE\xAF\xCE\xBC\xCE\xBD\xCE\xB7.sca";

FileIdentity IdOf(const std::filesystem::path& p) {
  FileFacts f;
  EXPECT_EQ(FactsOfPath(p, true, &f), 0) << p;
  return f.id;
}

// Files are told apart by what the system knows them by, never by a field
// that is the same for every file (Windows gives every file inode 0).
TEST(FileFacts, IdentityTellsFilesApartAndFindsOneFileByTwoNames) {
  test::ScratchDir dir;
  dir.Write("a", "same bytes");
  dir.Write("b", "same bytes");
  EXPECT_NE(IdOf(dir.path() / "a"), IdOf(dir.path() / "b"));
  EXPECT_EQ(IdOf(dir.path() / "a"), IdOf(dir.path() / "." / "a"));
  std::error_code ec;
  std::filesystem::create_hard_link(dir.path() / "a", dir.path() / "link", ec);
  if (!ec) {
    EXPECT_EQ(IdOf(dir.path() / "a"), IdOf(dir.path() / "link"));
  }

  FileFacts f;
  EXPECT_EQ(FactsOfPath(dir.path() / "missing", true, &f), ENOENT);
  EXPECT_EQ(FactsOfPath(dir.path() / "no" / "such", false, &f), ENOENT);
  ASSERT_EQ(FactsOfPath(dir.path(), true, &f), 0);
  EXPECT_TRUE(f.folder);
  EXPECT_FALSE(f.regular);
  ASSERT_EQ(FactsOfPath(dir.path() / "a", true, &f), 0);
  EXPECT_TRUE(f.regular);
  EXPECT_EQ(f.size, 10u);
}

// A name in UTF-8 opens the file of that name, for reading and writing.
TEST(FileTable, NamesBeyondAsciiOpenTheirFile) {
  test::ScratchDir dir;
  dir.Write(kWideName, "line\r\n");
  DiskFileTable files(dir.path());
  files.OpenRead(1, kWideName);
  EXPECT_EQ(files.ReadLine(1), "line");
  files.Create(2, kWideName + ".asm");
  files.WriteLine(2, "out");
  files.CloseAll();
  EXPECT_EQ(dir.Read(kWideName + ".asm"), "out\r\n");
  // The directory holds the name as it was given, not one made of its bytes.
  bool found = false;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    found = found || Utf8FromPath(e.path().filename()) == kWideName + ".asm";
  EXPECT_TRUE(found);
}

// The lock keeps a second run out, while the run holding it reads and
// writes its work file through handles of its own. On Windows locks are
// mandatory and held per handle: a lock over the file's bytes would hold
// off those handles too, so a lock of the data by another handle must
// still succeed.
TEST(WorkFolderLock, HoldsOffASecondLockButNotTheDataOfTheFile) {
  test::ScratchDir dir;
  DiskFileTable files(dir.path());
  WorkFolderLock lock;
  lock.Take(files, "TEMP.TMP");
  ASSERT_TRUE(lock.Held());
  WorkFolderLock second;
  EXPECT_THROW(second.Take(files, "TEMP.TMP"), RunError);
  EXPECT_FALSE(second.Held());

  files.CreateWorkFile(3, "TEMP.TMP");
  files.WriteLine(3, std::string(100000, 'x'));
  files.Close(3);
  files.OpenRead(3, "TEMP.TMP");
  EXPECT_EQ(files.ReadLine(3).size(), 100000u);
  files.Close(3);
#ifdef _WIN32
  const HANDLE h = ::CreateFileW((dir.path() / "TEMP.TMP").c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  OVERLAPPED at{};
  // The first terabyte: far more than any work file holds.
  EXPECT_TRUE(::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 0, 256, &at))
      << "the work lock covers the data of the file";
  ::UnlockFileEx(h, 0, 0, 256, &at);
  ::CloseHandle(h);
#endif
  lock.Release();
  second.Take(files, "TEMP.TMP");
  EXPECT_TRUE(second.Held());
}

}  // namespace
}  // namespace kav
