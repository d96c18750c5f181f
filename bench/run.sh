#!/usr/bin/env bash
# Times kavelor on seeded inputs of about 10 000, 100 000 and 1 000 000
# vertices and prints a markdown table: median wall time of the runs, input
# vertices and bytes written per second, peak resident memory, and the time
# cat needs to write as many bytes into the same folder (the floor). Then it
# times single lake outlines (1 000 vertices at 10 to 1000 km across near
# 47 N; 1 000, 4 000 and 16 000 vertices at 100 km; 3 km and 2 km lakes at
# N89:59, where they span tens of degrees of longitude) and prints a second
# table of the same measures, each with its own floor. Last come the
# targets: run/floor <= 3 for the 1 000-vertex lakes from 10 to 1000 km and
# for the lakes near the pole, 16 000 vertices at 100 km in at most 20 times
# the time of 1 000, run/floor <= 2 at 1 000 000 vertices and
# <= 2.5 at 100 000, peak memory under 64 MiB.
# A third table times kavelor-import on a GeoJSON of --import-mb megabytes
# (every Natural Earth country repeated, made by
# tests/fixtures/import/make_natural_earth.sh from npm packages; left out
# without node and npm) against the time cat needs to read the file once.
#
#   bench/run.sh [--sizes "10000 100000 1000000"] [--runs 5] [--seed 1]
#                [--tables all|sizes|outlines|import] [--import-mb 40]
#                [--build DIR] [--work DIR] [--tool PATH] [--keep]
#
# --tables sizes times only the inputs of --sizes, --tables outlines only
# the lake outlines, --tables import only the import; the default is all.
#
# The tool is built in Release into DIR (default build-bench/ in the
# checkout), next to the input generator gen_scasm and the timing wrapper
# measure. Each run happens in a scratch folder under --work (default
# DIR/work) that holds only the input: the output and temporary files are
# removed before every run (--keep leaves those of the last run). --tool
# times another kavelor binary instead, for instance an older build.
# Bytes written are the bytes of the run's write calls, less what it printed
# on the console; the floor writes exactly as many bytes with one cat of a
# file made from the run's own files.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
sizes="10000 100000 1000000"
runs=5
seed=1
build="$repo/build-bench"
work=""
keep=0
tool=""
tables=all
import_mb=40
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --tool) tool=$(realpath "$2"); shift 2 ;;
    --keep) keep=1; shift ;;
    --import-mb) import_mb=$2; shift 2 ;;
    --tables)
      case "$2" in all|sizes|outlines|import) tables=$2 ;; *) echo "run.sh: --tables wants all, sizes, outlines or import" >&2; exit 2 ;; esac
      shift 2 ;;
    -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
work=${work:-$build/work}

log() { echo "run.sh: $*" >&2; }

log "building in $build (Release)"
mkdir -p "$build"
if ! { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAVELOR_TESTS=OFF -DKAVELOR_BENCH=ON &&
  cmake --build "$build" -j "$(nproc)" --target kavelor gen_scasm measure &&
  { [ "$tables" != all ] && [ "$tables" != import ] ||
    cmake --build "$build" -j "$(nproc)" --target kavelor-import; }; } >"$build/bench-build.log" 2>&1; then
  cat "$build/bench-build.log" >&2
  exit 1
fi
kavelor=${tool:-$build/kavelor}
measure=$build/measure
mkdir -p "$work"

# key=value field of a measure report
field() { sed -n "s/.*\\b$2=\\([^ ]*\\).*/\\1/p" "$1"; }
# median of the numbers on standard input
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bytes_of() { if [ -e "$1" ]; then stat -c %s "$1"; else echo 0; fi; }
# the files a run leaves in its folder
run_files() { (cd "$1" && ls -1 OUTPUT*.ASM TEMP.TMP 'TEMP$2.TMP' 'TEMP$3.TMP' 2>/dev/null || true); }
clean() { (cd "$1" && rm -f OUTPUT*.ASM TEMP.TMP 'TEMP$2.TMP' 'TEMP$3.TMP' FLOOR.SRC FLOOR.PART FLOOR.BIN); }

# Times one case in the folder $1 whose input in.sca is already there:
# $runs runs of the tool, then $runs runs of the floor. Sets wall, wall_min,
# wall_max, rss_max (KiB), written and output_bytes (bytes) and floor.
time_case() {
  local dir=$1 label=$2 r status wchar bytes f
  local -a walls=() rss=() floors=()
  written=""
  for ((r = 1; r <= runs; r++)); do
    clean "$dir"
    sync
    status=0
    (cd "$dir" && printf 'y\nin.sca\n\n' | "$measure" -o "$dir/run$r.txt" "$kavelor" \
      >"$dir/console.txt" 2>&1) || status=$?
    if [ "$status" -ne 0 ]; then
      log "kavelor failed on $label (status $status):"
      tail -n 5 "$dir/console.txt" >&2
      exit 1
    fi
    wchar=$(field "$dir/run$r.txt" wchar)
    if [ "$wchar" -ge 0 ]; then
      bytes=$((wchar - $(bytes_of "$dir/console.txt")))
    else
      # No I/O counters: count what the files hold at the end.
      bytes=0
      while read -r f; do bytes=$((bytes + $(bytes_of "$dir/$f"))); done < <(run_files "$dir")
    fi
    if [ -n "$written" ] && [ "$bytes" -ne "$written" ]; then
      log "run $r wrote $bytes bytes, run 1 wrote $written"
    fi
    written=${written:-$bytes}
    walls+=("$(field "$dir/run$r.txt" wall_s)")
    rss+=("$(field "$dir/run$r.txt" maxrss_kb)")
    log "$label, run $r: $(cat "$dir/run$r.txt")"
  done
  output_bytes=$(bytes_of "$dir/OUTPUT.ASM")

  # Floor: one cat writing the same number of bytes into the same folder,
  # from a source made of the run's files (repeated and cut to length).
  (cd "$dir" && run_files . | tr '\n' '\0' | xargs -0 -r cat >FLOOR.SRC)
  while [ "$(bytes_of "$dir/FLOOR.SRC")" -lt "$written" ]; do
    cp "$dir/FLOOR.SRC" "$dir/FLOOR.PART"
    cat "$dir/FLOOR.PART" >>"$dir/FLOOR.SRC"
    if [ "$(bytes_of "$dir/FLOOR.PART")" -eq 0 ]; then head -c "$written" /dev/zero >"$dir/FLOOR.SRC"; fi
  done
  truncate -s "$written" "$dir/FLOOR.SRC"
  rm -f "$dir/FLOOR.PART"
  [ "$keep" -eq 1 ] || (cd "$dir" && rm -f OUTPUT*.ASM TEMP.TMP 'TEMP$2.TMP' 'TEMP$3.TMP')
  for ((r = 1; r <= runs; r++)); do
    rm -f "$dir/FLOOR.BIN"
    sync
    "$measure" -o "$dir/floor$r.txt" cat "$dir/FLOOR.SRC" >"$dir/FLOOR.BIN"
    floors+=("$(field "$dir/floor$r.txt" wall_s)")
  done
  rm -f "$dir/FLOOR.SRC" "$dir/FLOOR.BIN"

  wall=$(printf '%s\n' "${walls[@]}" | median)
  wall_min=$(printf '%s\n' "${walls[@]}" | sort -g | head -n 1)
  wall_max=$(printf '%s\n' "${walls[@]}" | sort -g | tail -n 1)
  rss_max=$(printf '%s\n' "${rss[@]}" | sort -g | tail -n 1)
  floor=$(printf '%s\n' "${floors[@]}" | median)
}

# Checks against the targets, one line each: "met" or "NOT met" and figures.
checks=()
check() { # text value limit [below]: met when value <= limit, or < limit with "below"
  checks+=("$(awk -v t="$1" -v v="$2" -v l="$3" -v below="${4:-}" 'BEGIN {
    ok = below ? v < l : v <= l
    printf "- %s: %.2f, target %s %s: %s", t, v, (below ? "<" : "<="), l, (ok ? "met" : "NOT met") }')")
}
rss_peak=0

rows=()
if [ "$tables" = all ] || [ "$tables" = sizes ]; then
for size in $sizes; do
  dir=$work/v$size
  mkdir -p "$dir"
  clean "$dir"
  "$build/gen_scasm" --seed "$seed" "$size" "$dir/in.sca" 2>"$dir/gen.log"
  log "$(cat "$dir/gen.log")"
  polygons=$(sed -n 's/.* in \([0-9]*\) polygons.*/\1/p' "$dir/gen.log")
  time_case "$dir" "$size vertices"
  rows+=("$(awk -v n="$size" -v p="$polygons" -v in_b="$(bytes_of "$dir/in.sca")" -v w="$wall" \
    -v lo="$wall_min" -v hi="$wall_max" -v b="$written" -v o="$output_bytes" -v m="$rss_max" \
    -v f="$floor" 'BEGIN {
      printf "| %d | %d | %.1f | %.3f | %.3f-%.3f | %.0f | %.1f | %.1f | %.1f | %.1f | %.4f | %.1f |",
        n, p, in_b / 1e6, w, lo, hi, n / w, b / 1e6, o / 1e6, b / 1e6 / w, m / 1024, f, w / f }')")
  case $size in
    1000000) check "run/floor at 1 000 000 vertices" "$(awk -v w="$wall" -v f="$floor" 'BEGIN { print w / f }')" 2 ;;
    100000) check "run/floor at 100 000 vertices" "$(awk -v w="$wall" -v f="$floor" 'BEGIN { print w / f }')" 2.5 ;;
  esac
  [ "$rss_max" -le "$rss_peak" ] || rss_peak=$rss_max
done
fi

# One lake outline each: name, vertices, extent in km, centre latitude and
# longitude. N89:59 is 89 + 59/60 degrees north.
# The first case, a triangle 100 m across, shows what starting the tool
# costs; it is left out of the target on run/floor, and so are the 4 000
# and 16 000 vertices at 100 km, which are timed against the 1 000.
outline_cases=(
  "start-up: triangle|3|0.1|47|8.5"
  "extent 10 km|1000|10|47|8.5"
  "extent 100 km|1000|100|47|8.5"
  "extent 300 km|1000|300|47|8.5"
  "extent 600 km|1000|600|47|8.5"
  "extent 1000 km|1000|1000|47|8.5"
  "100 km, 4 000 vertices|4000|100|47|8.5"
  "100 km, 16 000 vertices|16000|100|47|8.5"
  "N89:59, 3 km|1000|3|89.98333333333333|8.5"
  "N89:59, 2 km|1000|2|89.98333333333333|8.5"
)
outline_rows=()
outline_worst=0 outline_worst_case="" pole_worst=0 pole_worst_case=""
wall_100_1000="" wall_100_16000=""
if [ "$tables" = all ] || [ "$tables" = outlines ]; then
for case_line in "${outline_cases[@]}"; do
  IFS='|' read -r name n km lat lon <<<"$case_line"
  dir=$work/lake-$n-$km-$lat
  mkdir -p "$dir"
  clean "$dir"
  "$build/gen_scasm" --seed "$seed" --lake "$km" --centre "$lat" "$lon" "$n" "$dir/in.sca" 2>"$dir/gen.log"
  log "$name: $(cat "$dir/gen.log")"
  span=$(sed -n 's/.* over \([0-9.]*\) x \([0-9.]*\) degrees.*/\1 x \2/p' "$dir/gen.log")
  time_case "$dir" "$name"
  outline_rows+=("$(awk -v c="$name" -v n="$n" -v km="$km" -v s="$span" -v w="$wall" \
    -v lo="$wall_min" -v hi="$wall_max" -v b="$written" -v o="$output_bytes" -v m="$rss_max" \
    -v f="$floor" 'BEGIN {
      printf "| %s | %d | %g | %s | %.4f | %.4f-%.4f | %.1f | %.1f | %.4f | %.1f | %.1f |",
        c, n, km, s, w, lo, hi, b / 1e6, o / 1e6, f, w / f, m / 1024 }')")
  ratio=$(awk -v w="$wall" -v f="$floor" 'BEGIN { print w / f }')
  worse() { awk -v r="$ratio" -v x="$1" 'BEGIN { exit !(r > x) }'; }
  case $name in
    N89*) if worse "$pole_worst"; then pole_worst=$ratio pole_worst_case=$name; fi ;;
    *) if [ "$n" = 1000 ] && worse "$outline_worst"; then
         outline_worst=$ratio outline_worst_case=$name
       fi ;;
  esac
  if [ "$km" = 100 ] && [ "$n" = 1000 ]; then wall_100_1000=$wall; fi
  if [ "$km" = 100 ] && [ "$n" = 16000 ]; then wall_100_16000=$wall; fi
  [ "$rss_max" -le "$rss_peak" ] || rss_peak=$rss_max
done
check "largest run/floor of the 1 000-vertex lakes, 10 to 1000 km ($outline_worst_case)" \
  "$outline_worst" 3
check "largest run/floor near the pole ($pole_worst_case)" "$pole_worst" 3
check "time of 16 000 / time of 1 000 vertices at 100 km" \
  "$(awk -v a="$wall_100_16000" -v b="$wall_100_1000" 'BEGIN { print a / b }')" 20
fi
# The import of a large GeoJSON: its time and peak memory against reading
# the file once.
import_row=""
if [ "$tables" = all ] || [ "$tables" = import ]; then
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    log "no node and npm: the import is not timed"
  elif [ ! -x "$build/kavelor-import" ]; then
    log "kavelor-import was not built (no JSON library): the import is not timed"
  else
    dir=$work/import
    mkdir -p "$dir"
    [ -s "$dir/in-$import_mb.geojson" ] ||
      "$repo/tests/fixtures/import/make_natural_earth.sh" --large "$dir/in-$import_mb.geojson" "$import_mb"
    in=$dir/in-$import_mb.geojson
    walls=() rss=() floors=()
    for ((r = 1; r <= runs; r++)); do
      rm -f "$dir/out.sca"
      "$measure" -o "$dir/import$r.txt" "$build/kavelor-import" -f -o "$dir/out.sca" "$in" \
        >"$dir/console.txt" 2>&1 || { log "kavelor-import failed:"; tail -n 5 "$dir/console.txt" >&2; exit 1; }
      walls+=("$(field "$dir/import$r.txt" wall_s)")
      rss+=("$(field "$dir/import$r.txt" maxrss_kb)")
      "$measure" -o "$dir/read$r.txt" cat "$in" >/dev/null
      floors+=("$(field "$dir/read$r.txt" wall_s)")
      log "import, run $r: $(cat "$dir/import$r.txt")"
    done
    wall=$(printf '%s\n' "${walls[@]}" | median)
    floor=$(printf '%s\n' "${floors[@]}" | median)
    rss_max=$(printf '%s\n' "${rss[@]}" | sort -g | tail -n 1)
    summary=$(tail -n 1 "$dir/console.txt")
    features=$(sed -n 's/^kavelor-import: \([0-9]*\) features.*/\1/p' <<<"$summary")
    vertices=$(sed -n 's/.* of \([0-9]*\) vertices.*/\1/p' <<<"$summary")
    import_row=$(awk -v in_b="$(bytes_of "$in")" -v f="$features" -v v="$vertices" -v w="$wall" \
      -v o="$(bytes_of "$dir/out.sca")" -v m="$rss_max" -v r="$floor" 'BEGIN {
        printf "| %.1f | %d | %d | %.3f | %.1f | %.1f | %.1f | %.4f | %.0f |",
          in_b / 1e6, f, v, w, in_b / 1e6 / w, o / 1e6, m / 1024, r, w / r }')
    [ "$keep" -eq 1 ] || rm -f "$dir/out.sca"
  fi
fi

[ "$tables" = import ] ||
  check "peak RSS MiB over all cases" "$(awk -v m="$rss_peak" 'BEGIN { print m / 1024 }')" 64 below

echo
if [ -n "$tool" ]; then version=$tool; else
  version="kavelor $(git -C "$repo" describe --always --dirty 2>/dev/null || echo unknown)"; fi
echo "$version," \
  "seed $seed, median of $runs runs;" \
  "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), $(uname -sr)"
echo
if [ "${#rows[@]}" -gt 0 ]; then
  echo "| Vertices | Polygons | Input MB | Wall s | Wall s (min-max) | Vertices/s | Written MB | Output MB | Written MB/s | Peak RSS MiB | Floor s | Run/floor |"
  echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  printf '%s\n' "${rows[@]}"
  echo
fi
if [ "${#outline_rows[@]}" -gt 0 ]; then
  echo "| Case | Vertices | Extent km | Lon x lat deg | Wall s | Wall s (min-max) | Written MB | Output MB | Floor s | Run/floor | Peak RSS MiB |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  printf '%s\n' "${outline_rows[@]}"
  echo
fi
if [ -n "$import_row" ]; then
  echo "| Import input MB | Features | Vertices written | Wall s | MB/s | Output MB | Peak RSS MiB | Read once s | Run/read |"
  echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  echo "$import_row"
  echo
fi
echo "Targets:"
printf '%s\n' "${checks[@]}"
