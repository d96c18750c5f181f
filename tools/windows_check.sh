#!/usr/bin/env bash
# Converts the same inputs with the Linux build and with the Windows build
# under wine, and fails unless OUTPUT.ASM and the three work files are byte
# for byte the same: the bundled sample, every coast fixture and a generated
# scenery of 100 000 vertices.
#
#   tools/windows_check.sh LINUX_BUILD WINDOWS_BUILD
#
# wine must be on PATH; WINEPREFIX, when not set, is a prefix in
# WINDOWS_BUILD, made before the first run.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
linux=$(realpath "$1")
windows=$(realpath "$2")
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$windows/wineprefix}
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The generated scenery, made with the benchmark's own generator.
g++ -std=c++20 -O2 -I"$repo/bench" "$repo/bench/gen_scasm.cpp" -o "$work/gen_scasm"
"$work/gen_scasm" --seed 1 100000 "$work/generated_100000.sca" 2>/dev/null

inputs=("$repo/examples/lake.sca" "$repo"/tests/fixtures/coasts/*.sca "$work/generated_100000.sca")
files=(OUTPUT.ASM TEMP.TMP 'TEMP$2.TMP' 'TEMP$3.TMP')
status=0
for input in "${inputs[@]}"; do
  name=$(basename "$input")
  mkdir -p "$work/linux/$name" "$work/windows/$name"
  cp "$input" "$work/linux/$name/in.sca"
  cp "$input" "$work/windows/$name/in.sca"
  (cd "$work/linux/$name" && "$linux/kavelor" -q in.sca 2>/dev/null)
  start=$(date +%s%N)
  (cd "$work/windows/$name" && wine "$windows/kavelor.exe" -q in.sca 2>/dev/null)
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  for f in "${files[@]}"; do
    if ! cmp -s "$work/linux/$name/$f" "$work/windows/$name/$f"; then
      echo "DIFFERS: $name: $f"
      status=1
    fi
  done
  printf '%-24s %10d bytes of output, the same on Linux and Windows (%d ms under wine)\n' \
    "$name" "$(stat -c %s "$work/linux/$name/OUTPUT.ASM")" "$ms"
done
exit $status
