/*
 * Lends single numbers of a file table to other threads and takes them back, and locks a work
 * folder against a second run. Lend lists the number in the shared Loans, moves its file into a
 * small table of its own and wraps that in a LentFile. GiveBack moves the file home, strikes the
 * number off and wakes WaitForLoans. Table and handles share Loans by shared_ptr, so a handle can
 * outlive its table.
 */
#include "platform/files.h"

#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/run_error.h"
#include "platform/utf8_path.h"

namespace kav {

// The numbers a table has lent out, shared with the handles that hold them.
struct FileTable::Loans {
  std::mutex m;
  std::condition_variable back;  // a file was given back
  FileTable* table = nullptr;    // null once the table is gone
  std::map<int, std::string> lent;  // each number out, with the name of its file
};

FileTable::FileTable() : loans_(std::make_shared<Loans>()) { loans_->table = this; }

FileTable::~FileTable() { EndLoans(); }

const char* const FileTable::kNotForReadingBack =
    "written by this run without the hashes that reading it back needs";

void FileTable::FailFile(const std::string& name, const std::string& what, int err) {
  throw RunError(name + ": " + what + ": " + (err ? ErrorText(err) : "unknown error"));
}

void FileTable::FailPastEnd(const std::string& name, long line) {
  throw RunError(name + ": read past the end of the file after line " + std::to_string(line));
}

// A lent number is reported as in use by another thread, not as closed, because the loan check
// comes first.
void FileTable::FailNotOpen(int n) const {
  CheckNotLent(n);
  throw RunError("file number " + std::to_string(n) + " is not open");
}

void FileTable::CheckNotLent(int n) const {
  std::string name;
  {
    std::lock_guard<std::mutex> lock(loans_->m);
    auto it = loans_->lent.find(n);
    if (it == loans_->lent.end()) return;
    name = it->second;
  }
  throw RunError(name + ": in use by another thread");
}

// An ordinary table refuses only numbers that are out on loan. A lent table accepts only its own:
// lent as 3, it opens 3 again under a new name but throws for 4.
void FileTable::CheckOpen(int n, const std::string& name) {
  if (lent_number_ < 0) {
    CheckNotLent(n);
    return;
  }
  if (n != lent_number_)
    throw RunError(name + ": cannot be opened as file number " + std::to_string(n) +
                   " in the table of file number " + std::to_string(lent_number_) +
                   ", lent to this thread");
  // The lender names the file by what it is now.
  std::lock_guard<std::mutex> lock(lender_->m);
  if (auto it = lender_->lent.find(n); it != lender_->lent.end()) it->second = name;
}

// Blocks until the last handle is given back, so a caller that still holds one itself would wait
// forever.
void FileTable::WaitForLoans() {
  std::unique_lock<std::mutex> lock(loans_->m);
  loans_->back.wait(lock, [&] { return loans_->lent.empty(); });
}

// The lock lets a GiveBack in progress finish first; later ones find no table and close their file
// themselves. GiveBack calls the virtual MoveIn, so this must run while the derived table is still
// whole.
void FileTable::EndLoans() noexcept {
  std::lock_guard<std::mutex> lock(loans_->m);
  loans_->table = nullptr;
}

LentFile FileTable::Lend(int n) {
  if (lent_number_ >= 0)
    throw RunError("file number " + std::to_string(n) +
                   ": not lent on by the table of a file lent to this thread");
  // Throws when n is out already.
  const std::string name = IsOpen(n) ? NameOf(n) : "file number " + std::to_string(n);
  {
    // The number is claimed before the file moves, so of two threads lending it at once only one
    // succeeds.
    std::lock_guard<std::mutex> lock(loans_->m);
    if (!loans_->lent.emplace(n, name).second) throw RunError(name + ": in use by another thread");
  }
  std::unique_ptr<FileTable> files;
  try {
    files = MoveOut(n);
  } catch (...) {
    std::lock_guard<std::mutex> lock(loans_->m);
    // Without this the number would stay listed with no handle to return it, and WaitForLoans
    // would never end.
    loans_->lent.erase(n);
    throw;
  }
  files->lent_number_ = n;
  files->lender_ = loans_;
  return LentFile(loans_, n, std::move(files));
}

LentFile::LentFile(std::shared_ptr<FileTable::Loans> loans, int n, std::unique_ptr<FileTable> files)
    : loans_(std::move(loans)), n_(n), files_(std::move(files)) {}

LentFile::LentFile(LentFile&& other) noexcept
    : loans_(std::move(other.loans_)), n_(other.n_), files_(std::move(other.files_)) {}

LentFile& LentFile::operator=(LentFile&& other) noexcept {
  if (this != &other) {
    // The file held so far goes back to its own table before the new one replaces it.
    GiveBack();
    loans_ = std::move(other.loans_);
    n_ = other.n_;
    files_ = std::move(other.files_);
  }
  return *this;
}

void LentFile::GiveBack() noexcept {
  if (!files_) return;
  // Declared before the lock, so the mutex inside Loans outlives the lock on it.
  const std::unique_ptr<FileTable> files = std::move(files_);
  const std::shared_ptr<FileTable::Loans> loans = std::move(loans_);
  std::unique_lock<std::mutex> lock(loans->m);
  if (FileTable* table = loans->table) {
    // MoveIn comes before the erase, under one lock: a number no longer listed is already back in
    // the table.
    table->MoveIn(n_, *files);
    loans->lent.erase(n_);
    lock.unlock();
    loans->back.notify_all();
    return;
  }
  lock.unlock();
  // No table takes the file back: it is closed here, with what was written.
  files->CloseAllAfterFailure(nullptr);
}

void FileTable::OpenRead(int n, const std::string& name) {
  std::string err;
  if (!TryOpenRead(n, name, &err)) throw RunError(name + ": cannot open for reading: " + err);
}

std::string FileTable::ReadLine(int n) {
  std::string line;
  ReadLine(n, line);
  return line;
}

WorkFolderLock::~WorkFolderLock() { Release(); }

void WorkFolderLock::Release() { lock_.Release(); }

void WorkFolderLock::Take(const FileTable& files, const std::string& name) {
  // An earlier lock is dropped even when taking the new one fails.
  Release();
  const std::filesystem::path path = files.PathOf(name);
  bool opening = false;
  if (const int err = lock_.Take(path, &opening)) {
    if (opening) throw RunError(name + ": cannot create: " + ErrorText(err));
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(files.Dir(), ec);
    if (ec) folder = files.Dir();
    if (err == EWOULDBLOCK)
      throw RunError(Utf8FromPath(folder.lexically_normal()) +
                     ": another run is converting in this folder (its work file " + name +
                     " is locked); wait until it ends, or run in another folder");
    throw RunError(name + ": cannot lock: " + ErrorText(err));
  }
}

}  // namespace kav
