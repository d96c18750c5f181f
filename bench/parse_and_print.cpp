// parse_and_print: the least work a conversion can do, as a yardstick for
// the tool's CPU time.
//
//   parse_and_print INPUT.sca LINES OUT
//
// Reads INPUT.sca once, in 1 MB reads, finds every line and converts every
// number of every statement line (each field of a RefPoint, each value of a
// point list, the parts of a position such as N47:02.2232); comment lines
// are only found, not read further. Then it writes the lines of LINES (the
// OUTPUT.ASM the tool wrote for that input) to OUT, each line copied into a
// 1 MB buffer that goes out in one write call when full. A line on standard
// error tells how many lines and numbers it saw and the sum of the numbers,
// which keeps the conversions from being optimised away.
//
// Why it is a fair lower bound of a conversion's CPU time: the tool must
// read and split every input line, convert every number of its statements
// and hand the kernel every byte of its output, and this does just that,
// with the fastest number conversion of the standard library
// (std::from_chars) and no other work: no kind keywords, no geometry, no
// number-to-text formatting, no work files. The one thing it does beyond
// that is reading LINES, from the page cache in 1 MB pieces into one reused
// buffer: a copy as large as the write's own, far cheaper than making the
// lines. The tool's own work files are not written, though the tool needs
// them; so the bound errs on the low side.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBlock = 1 << 20;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "parse_and_print: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

// Reads up to size bytes; 0 at the end of the file.
std::size_t ReadSome(int fd, char* to, std::size_t size, const char* name) {
  for (;;) {
    const ssize_t got = read(fd, to, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) Fail(std::string("cannot read ") + name);
  }
}

void WriteAll(int fd, const char* from, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, from, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write the output");
    }
    from += put;
    size -= static_cast<std::size_t>(put);
  }
}

// Calls on_line for every line of the file (without its line end), reading
// it in 1 MB pieces; a line longer than a piece is carried over whole.
template <typename OnLine>
void ForEachLine(const char* path, OnLine on_line) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) Fail(std::string("cannot open ") + path);
  std::vector<char> buf(kBlock);
  std::size_t held = 0;
  for (;;) {
    if (buf.size() - held < kBlock / 2) buf.resize(buf.size() * 2);
    const std::size_t got = ReadSome(fd, buf.data() + held, buf.size() - held, path);
    const bool end = got == 0;
    held += got;
    const char* p = buf.data();
    const char* const stop = buf.data() + held;
    for (;;) {
      const char* nl =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
      if (!nl) break;
      on_line(std::string_view(p, static_cast<std::size_t>(nl + 1 - p)));
      p = nl + 1;
    }
    if (end) {
      if (p < stop) on_line(std::string_view(p, static_cast<std::size_t>(stop - p)));
      break;
    }
    held = static_cast<std::size_t>(stop - p);
    std::memmove(buf.data(), p, held);
  }
  close(fd);
}

struct Tally {
  long long lines = 0, numbers = 0;
  double sum = 0;
};

bool Separator(char c) {
  return c == ' ' || c == '\t' || c == '(' || c == ')' || c == ',' || c == '\r' || c == '\n';
}

// Converts the numbers of one token: a plain number, or a position such as
// N47:02.2232 (hemisphere letter, then parts joined by ':'). Words are left.
void TokenNumbers(std::string_view t, Tally& tally) {
  if (!t.empty() && (t[0] == 'N' || t[0] == 'S' || t[0] == 'E' || t[0] == 'W' || t[0] == 'n' ||
                     t[0] == 's' || t[0] == 'e' || t[0] == 'w'))
    t.remove_prefix(1);
  const char* p = t.data();
  const char* const end = t.data() + t.size();
  while (p < end) {
    double v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc()) return;
    ++tally.numbers;
    tally.sum += v;
    if (next >= end || *next != ':') return;
    p = next + 1;
  }
}

void StatementNumbers(std::string_view line, Tally& tally) {
  ++tally.lines;
  std::size_t k = 0;
  while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
  if (k < line.size() && line[k] == ';') return;
  while (k < line.size()) {
    while (k < line.size() && Separator(line[k])) ++k;
    const std::size_t start = k;
    while (k < line.size() && !Separator(line[k])) ++k;
    if (k > start) TokenNumbers(line.substr(start, k - start), tally);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: parse_and_print INPUT.sca LINES OUT\n");
    return 2;
  }
  Tally tally;
  ForEachLine(argv[1], [&](std::string_view line) { StatementNumbers(line, tally); });

  const int out = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) Fail(std::string("cannot create ") + argv[3]);
  std::vector<char> pending(kBlock);
  std::size_t used = 0;
  long long printed = 0, bytes = 0;
  ForEachLine(argv[2], [&](std::string_view line) {
    if (used + line.size() > pending.size()) {
      WriteAll(out, pending.data(), used);
      used = 0;
      if (line.size() > pending.size()) pending.resize(line.size());
    }
    std::memcpy(pending.data() + used, line.data(), line.size());
    used += line.size();
    ++printed;
    bytes += static_cast<long long>(line.size());
  });
  WriteAll(out, pending.data(), used);
  if (close(out) != 0) Fail("cannot close the output");
  std::fprintf(stderr,
               "parse_and_print: %lld input lines, %lld numbers (sum %.6g); %lld lines, %lld bytes "
               "written\n",
               tally.lines, tally.numbers, tally.sum, printed, bytes);
  return 0;
}
