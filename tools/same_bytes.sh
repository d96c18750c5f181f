#!/usr/bin/env bash
# Converts the benchmark inputs with two builds of kavelor and fails unless
# OUTPUT.ASM and the three work files of every input are byte for byte the
# same: the seeded sceneries of 10 000, 100 000 and 1 000 000 vertices,
# single lakes of 1 000 vertices at 300, 600 and 1000 km and of 16 000 at
# 100, 300, 600 and 1000 km, and every coast fixture. For changes that must
# not change what the tool writes (a rework, a faster path).
#
#   tools/same_bytes.sh KAVELOR_A KAVELOR_B
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
a=$(realpath "$1")
b=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O2 -I"$repo/bench" "$repo/bench/gen_scasm.cpp" -o "$work/gen_scasm"
mkdir -p "$work/in"
for n in 10000 100000 1000000; do
  "$work/gen_scasm" --seed 1 "$n" "$work/in/seed_$n.sca" 2>/dev/null
done
for lake in "1000 300" "1000 600" "1000 1000" "16000 100" "16000 300" "16000 600" "16000 1000"; do
  set -- $lake
  "$work/gen_scasm" --seed 1 --lake "$2" --centre 47 8.5 "$1" "$work/in/lake_$1_$2.sca" 2>/dev/null
done
cp "$repo"/tests/fixtures/coasts/*.sca "$work/in/"

files=(OUTPUT.ASM TEMP.TMP 'TEMP$2.TMP' 'TEMP$3.TMP')
status=0
for input in "$work"/in/*.sca; do
  name=$(basename "$input")
  for side in a b; do
    mkdir -p "$work/$side/$name"
    cp "$input" "$work/$side/$name/in.sca"
  done
  (cd "$work/a/$name" && "$a" -q in.sca) || { echo "FAILS: $name with $a"; status=1; }
  (cd "$work/b/$name" && "$b" -q in.sca) || { echo "FAILS: $name with $b"; status=1; }
  for f in "${files[@]}"; do
    if ! cmp -s "$work/a/$name/$f" "$work/b/$name/$f"; then
      echo "DIFFERS: $name: $f"
      status=1
    fi
  done
  rm -rf "$work/a/$name" "$work/b/$name"
done
[ "$status" -eq 0 ] && echo "same bytes: $(ls "$work/in" | wc -l) inputs, four files each"
exit "$status"
