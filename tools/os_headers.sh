#!/usr/bin/env bash
# Fails when a file of src/ outside src/platform/ includes a header of an
# operating system (POSIX or Windows): every system call lives behind the
# platform layer, so the rest builds unchanged on every system.
# Usage: tools/os_headers.sh [SRC_DIR]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

os_headers='(sys/[a-z_/]+|unistd|fcntl|sched|signal|pthread|dirent|termios|poll|dlfcn|spawn|pwd|grp|netdb|windows|winbase|winnt|shellapi|shlobj|io|direct|process|conio|winsock2?|ws2tcpip)\.h'
found=$(cd "$src" && grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<$os_headers>" \
          --include='*.h' --include='*.cpp' . | grep -v '^\./platform/' || true)
if [ -n "$found" ]; then
  echo "operating-system headers outside platform/:"
  echo "$found"
  exit 1
fi
echo "no operating-system header outside platform/"
