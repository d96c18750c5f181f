#!/usr/bin/env bash
# Builds the fuzz target into build-fuzz/kavelor_fuzz (clang with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
CXX=clang++ cmake -S . -B build-fuzz -DKAVELOR_FUZZ=ON -DKAVELOR_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target kavelor_fuzz
