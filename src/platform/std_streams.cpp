#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system.h"

namespace kav {

namespace {
// The cause of the first failed write to standard output, 0 while none failed.
int first_stdout_errno = 0;
}  // namespace

void NoteStdoutResult(bool ok) {
  if (!ok && first_stdout_errno == 0) first_stdout_errno = errno ? errno : EIO;
}

bool ReadStdinBytesLine(std::string* line) {
  line->clear();
  int c;
  bool any = false;
  while ((c = std::getchar()) != EOF) {
    any = true;
    if (c == '\n') break;
    line->push_back(static_cast<char>(c));
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return any;
}

// The same on every system: the C streams keep the error of every failed
// write until they are closed.
bool FinishStandardStreams(std::string* err) {
  errno = 0;
  NoteStdoutResult(std::fflush(stdout) == 0);
  const bool out_ok = !std::ferror(stdout);
  const int out_errno = first_stdout_errno;
  if (!out_ok) {
    *err = std::string("standard output: cannot write: ") +
           (out_errno ? std::strerror(out_errno) : "write failed");
    std::fprintf(stderr, "kavelor: error: %s\n", err->c_str());
  }
  errno = 0;
  const bool err_ok = std::fflush(stderr) == 0 && !std::ferror(stderr);
  if (!err_ok && out_ok)
    *err = std::string("standard error: cannot write: ") + (errno ? std::strerror(errno) : "write failed");
  return out_ok && err_ok;
}

}  // namespace kav
