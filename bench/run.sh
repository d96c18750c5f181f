#!/usr/bin/env bash
# Times kavelor on seeded inputs of about 10 000, 100 000 and 1 000 000
# vertices and prints a markdown table: median wall time of the runs, input
# vertices and bytes written per second, peak resident memory, and the time
# cat needs to write the run's files into the same folder (the floor). Then it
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
#                [--tables all|sizes|outlines|import|targets] [--import-mb 40]
#                [--pin-cores 0,1] [--build DIR] [--work DIR] [--tool PATH]
#                [--keep]
#
# --tables sizes times only the inputs of --sizes, --tables outlines only
# the lake outlines, --tables import only the import; the default is all,
# those three tables.
#
# --tables targets times the rows of the performance targets instead:
# 1 000 000 and 100 000 generated vertices, one lake of 1 000 vertices at
# 300, 600 and 1000 km, one of 16 000 vertices at 100, 300, 600 and 1000 km,
# and the real coasts of Great Britain and the Norwegian mainland
# (tests/fixtures/coasts). Each row runs on all cores and again pinned to
# the two cores of --pin-cores with taskset (the tool reads the cores it may
# use, so that also lowers its thread count; without taskset the pinned
# rows are left out, said so), and shows the median wall time, the floor,
# run/floor and peak memory. At 1 000 000 vertices it adds the CPU time
# (user + sys) against that of parse_and_print, one pass that parses the
# input and prints the tool's own output lines (bench/parse_and_print.cpp).
# Where libgeos-dev is installed, bench/geos_clip.c cuts Great Britain into
# its area pieces with GEOS, and its wall time stands beside the tool's.
# Then one line per target: run/floor <= 2 on all cores and <= 3 on two,
# peak memory under 64 MiB, CPU time within 6 times the pass's, and the
# tool's time on Great Britain within 1.5 times that of GEOS.
#
# The tool is built in Release into DIR (default build-bench/ in the
# checkout), next to the input generator gen_scasm, the timing wrapper
# measure and the parsing pass parse_and_print. Each run happens in a
# scratch folder under --work (default DIR/work) that holds only the input:
# the output and temporary files are removed before every run (--keep
# leaves those of the last run). --tool times another kavelor binary
# instead, for instance an older build.
# Bytes written are the bytes of the run's write calls, less what it printed
# on the console. The floor writes as many bytes as the run's four files
# hold at its end with one cat of a file made from those files: bytes a run
# writes twice, or writes and empties again, count once. Each run of the
# tool is followed by a run of its floor, so that a change in the machine's
# load falls on both.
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
pin_cores=0,1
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
    --pin-cores) pin_cores=$2; shift 2 ;;
    --tables)
      case "$2" in all|sizes|outlines|import|targets) tables=$2 ;; *) echo "run.sh: --tables wants all, sizes, outlines, import or targets" >&2; exit 2 ;; esac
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
  cmake --build "$build" -j "$(nproc)" --target kavelor gen_scasm measure parse_and_print &&
  { [ "$tables" != all ] && [ "$tables" != import ] ||
    cmake --build "$build" -j "$(nproc)" --target kavelor-import; }; } >"$build/bench-build.log" 2>&1; then
  cat "$build/bench-build.log" >&2
  exit 1
fi
kavelor=${tool:-$build/kavelor}
measure=$build/measure
mkdir -p "$work"

# The GEOS comparison of the targets, compiled here rather than by CMake so
# that the tool's build never needs GEOS.
geos_clip=""
if [ "$tables" = targets ]; then
  if ! command -v geos-config >/dev/null || ! command -v cc >/dev/null; then
    log "no libgeos-dev (geos-config) or no C compiler: the GEOS comparison is left out"
  elif cc -std=c11 -O2 -Wall -Wextra $(geos-config --cflags) "$here/geos_clip.c" \
      -o "$build/geos_clip" $(geos-config --clibs) -lm >>"$build/bench-build.log" 2>&1; then
    geos_clip=$build/geos_clip
  else
    log "bench/geos_clip.c did not build (see $build/bench-build.log): the GEOS comparison is left out"
  fi
fi
load_start=$(cut -d ' ' -f 1-3 /proc/loadavg)

# key=value field of a measure report
field() { sed -n "s/.*\\b$2=\\([^ ]*\\).*/\\1/p" "$1"; }
# median of the numbers on standard input
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bytes_of() { if [ -e "$1" ]; then stat -c %s "$1"; else echo 0; fi; }
# user + sys seconds of a measure report
cpu_of() { awk -v u="$(field "$1" user_s)" -v s="$(field "$1" sys_s)" 'BEGIN { print u + s }'; }
# the files a run leaves in its folder
run_files() { (cd "$1" && ls -1 OUTPUT*.ASM TEMP.TMP 'TEMP$2.TMP' 'TEMP$3.TMP' 2>/dev/null || true); }
remove_run_files() { (cd "$1" && rm -f OUTPUT*.ASM TEMP.TMP 'TEMP$2.TMP' 'TEMP$3.TMP'); }
clean() { remove_run_files "$1"; (cd "$1" && rm -f FLOOR.SRC FLOOR.PART FLOOR.BIN PASS.ASM); }

# Commands run under the prefix in pin: empty for all cores, else taskset.
pin=()
pinned() { if [ "${#pin[@]}" -gt 0 ]; then "${pin[@]}" "$@"; else "$@"; fi; }

# The floor's source FLOOR.SRC: the run's files one after the other, as
# many bytes as they hold.
make_floor_source() {
  local dir=$1
  (cd "$dir" && run_files . | tr '\n' '\0' | xargs -0 -r cat >FLOOR.SRC)
}

# Times one case in the folder $1 whose input in.sca is already there:
# $runs runs of the tool, each followed by a run of the floor: one cat
# writing the first run's files, one after the other, into the same folder.
# Both run under pin. Sets wall, wall_min,
# wall_max, rss_max (KiB), cpu (median user + sys seconds), written and
# output_bytes (bytes) and floor. With hold_output=1 the OUTPUT.ASM of the
# last run stays in the folder (with --keep all its files do).
hold_output=0
time_case() {
  local dir=$1 label=$2 r status wchar bytes f
  local -a walls=() rss=() floors=() cpus=()
  written=""
  clean "$dir"
  for ((r = 1; r <= runs; r++)); do
    remove_run_files "$dir"
    sync
    status=0
    (cd "$dir" && printf 'y\nin.sca\n\n' | pinned "$measure" -o "$dir/run$r.txt" "$kavelor" \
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
    cpus+=("$(cpu_of "$dir/run$r.txt")")
    log "$label, run $r: $(cat "$dir/run$r.txt")"
    [ "$r" -gt 1 ] || make_floor_source "$dir"
    if [ "$r" -lt "$runs" ]; then
      remove_run_files "$dir"
    else
      output_bytes=$(bytes_of "$dir/OUTPUT.ASM")
      if [ "$keep" -eq 1 ]; then :
      elif [ "$hold_output" -eq 1 ]; then (cd "$dir" && rm -f OUTPUT?*.ASM TEMP.TMP 'TEMP$2.TMP' 'TEMP$3.TMP')
      else remove_run_files "$dir"; fi
    fi

    rm -f "$dir/FLOOR.BIN"
    sync
    pinned "$measure" -o "$dir/floor$r.txt" cat "$dir/FLOOR.SRC" >"$dir/FLOOR.BIN"
    floors+=("$(field "$dir/floor$r.txt" wall_s)")
    rm -f "$dir/FLOOR.BIN"
  done
  rm -f "$dir/FLOOR.SRC"

  wall=$(printf '%s\n' "${walls[@]}" | median)
  wall_min=$(printf '%s\n' "${walls[@]}" | sort -g | head -n 1)
  wall_max=$(printf '%s\n' "${walls[@]}" | sort -g | tail -n 1)
  rss_max=$(printf '%s\n' "${rss[@]}" | sort -g | tail -n 1)
  cpu=$(printf '%s\n' "${cpus[@]}" | median)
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

# --- The rows of the performance targets ----------------------------------
# name|how the input is made|its arguments: "sizes" generated vertices,
# "lake" vertices and extent in km (centred at N47 E8.5 as above), "coast" a
# fixture of tests/fixtures/coasts.
target_cases=(
  "1 000 000 vertices|sizes|1000000"
  "100 000 vertices|sizes|100000"
  "lake, 1 000 vertices, 300 km|lake|1000 300"
  "lake, 1 000 vertices, 600 km|lake|1000 600"
  "lake, 1 000 vertices, 1000 km|lake|1000 1000"
  "lake, 16 000 vertices, 100 km|lake|16000 100"
  "lake, 16 000 vertices, 300 km|lake|16000 300"
  "lake, 16 000 vertices, 600 km|lake|16000 600"
  "lake, 16 000 vertices, 1000 km|lake|16000 1000"
  "Great Britain|coast|great_britain"
  "Norwegian mainland|coast|norway_mainland"
)
# The parsing pass: its median CPU time (user + sys) over $runs runs on the
# input of the folder $1, printing the lines of the OUTPUT.ASM there.
time_pass() {
  local dir=$1 r
  local -a cpus=()
  for ((r = 1; r <= runs; r++)); do
    rm -f "$dir/PASS.ASM"
    sync
    pinned "$measure" -o "$dir/pass$r.txt" "$build/parse_and_print" "$dir/in.sca" \
      "$dir/OUTPUT.ASM" "$dir/PASS.ASM" 2>"$dir/pass.log" ||
      { log "parse_and_print failed:"; cat "$dir/pass.log" >&2; exit 1; }
    cpus+=("$(cpu_of "$dir/pass$r.txt")")
    log "parsing pass, run $r: $(cat "$dir/pass$r.txt")"
  done
  cmp -s "$dir/PASS.ASM" "$dir/OUTPUT.ASM" || log "the parsing pass did not print the tool's output"
  rm -f "$dir/PASS.ASM"
  pass_cpu=$(printf '%s\n' "${cpus[@]}" | median)
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
# How a mode runs, in words.
cores_of() { if [ "$1" = all ]; then echo "all $(nproc) cores"; else echo "2 cores ($pin_cores)"; fi; }

# GEOS cutting the outline of the file $1 into its area pieces, single-
# threaded, timed right after the tool's runs on the same file. Sets
# geos_wall (median of $runs runs), cutting (median of its own CPU time of
# the cutting alone) and pieces.
time_geos() {
  local dir=$work/targets/geos r
  local -a walls=() cuttings=()
  mkdir -p "$dir"
  for ((r = 1; r <= runs; r++)); do
    "$measure" -o "$dir/geos$r.txt" "$geos_clip" "$1" >"$dir/geos.txt" 2>"$dir/geos.log" ||
      { log "geos_clip failed:"; cat "$dir/geos.log" >&2; exit 1; }
    walls+=("$(field "$dir/geos$r.txt" wall_s)")
    cuttings+=("$(sed -n 's/.*cutting cpu_s=\([0-9.]*\).*/\1/p' "$dir/geos.txt")")
    log "GEOS, run $r: $(cat "$dir/geos$r.txt") $(cat "$dir/geos.txt")"
  done
  geos_wall=$(printf '%s\n' "${walls[@]}" | median)
  cutting=$(printf '%s\n' "${cuttings[@]}" | median)
  pieces=$(sed -n 's/.* \([0-9]*\) area pieces.*/\1/p' "$dir/geos.txt")
}

target_rows=()
geos_rows=()
if [ "$tables" = targets ]; then
  modes=(all)
  if command -v taskset >/dev/null; then
    modes+=(two)
  else
    log "no taskset: the rows pinned to two cores are left out"
    checks+=("- the rows pinned to two cores: not measured (no taskset)")
  fi
  worst_rss=0 worst_rss_case=""
  declare -A gb_wall=()
  for case_line in "${target_cases[@]}"; do
    IFS='|' read -r name how args <<<"$case_line"
    slug=$(tr -c 'a-zA-Z0-9\n' '-' <<<"$how-$args")
    source_dir=$work/targets/$slug
    mkdir -p "$source_dir"
    case $how in
      sizes) "$build/gen_scasm" --seed "$seed" "$args" "$source_dir/in.sca" 2>"$source_dir/gen.log" ;;
      lake)
        read -r n km <<<"$args"
        "$build/gen_scasm" --seed "$seed" --lake "$km" --centre 47 8.5 "$n" "$source_dir/in.sca" \
          2>"$source_dir/gen.log" ;;
      coast) cp "$repo/tests/fixtures/coasts/$args.sca" "$source_dir/in.sca"
        echo "tests/fixtures/coasts/$args.sca" >"$source_dir/gen.log" ;;
    esac
    log "$name: $(cat "$source_dir/gen.log")"
    for mode in "${modes[@]}"; do
      if [ "$mode" = all ]; then pin=() limit=2; else pin=(taskset -c "$pin_cores") limit=3; fi
      cores=$(cores_of "$mode")
      dir=$work/targets/$slug-$mode
      mkdir -p "$dir"
      cp "$source_dir/in.sca" "$dir/in.sca"
      [ "$how-$args" = sizes-1000000 ] && hold_output=1 || hold_output=0
      time_case "$dir" "$name, $cores"
      pass_text="| - | -"
      if [ "$hold_output" -eq 1 ]; then
        time_pass "$dir"
        [ "$keep" -eq 1 ] || rm -f "$dir/OUTPUT.ASM"
        pass_text=$(awk -v c="$cpu" -v p="$pass_cpu" 'BEGIN { printf "| %.3f | %.1f", p, c / p }')
      fi
      target_rows+=("$(awk -v c="$name" -v k="$cores" -v w="$wall" -v lo="$wall_min" \
        -v hi="$wall_max" -v f="$floor" -v m="$rss_max" -v u="$cpu" -v p="$pass_text" 'BEGIN {
          printf "| %s | %s | %.4f | %.4f-%.4f | %.4f | %.2f | %.1f | %.3f %s |",
            c, k, w, lo, hi, f, w / f, m / 1024, u, p }')")
      check "run/floor, $name, $cores" "$(ratio "$wall" "$floor")" "$limit"
      [ "$hold_output" -eq 0 ] ||
        check "CPU time / parsing pass, $name, $cores" "$(ratio "$cpu" "$pass_cpu")" 6
      hold_output=0
      if [ "$rss_max" -gt "$worst_rss" ]; then worst_rss=$rss_max worst_rss_case="$name, $cores"; fi
      [ "$args" != great_britain ] || gb_wall[$mode]=$wall
    done
    [ "$args" != great_britain ] || [ -z "$geos_clip" ] || time_geos "$source_dir/in.sca"
  done
  pin=()
  check "peak RSS MiB, largest of all rows ($worst_rss_case)" \
    "$(awk -v m="$worst_rss" 'BEGIN { print m / 1024 }')" 64 below

  if [ -n "$geos_clip" ]; then
    for mode in "${modes[@]}"; do
      cores=$(cores_of "$mode")
      geos_rows+=("$(awk -v k="$cores" -v t="${gb_wall[$mode]}" -v g="$geos_wall" -v c="$cutting" \
        -v p="$pieces" 'BEGIN {
          printf "| Great Britain | %s | %.4f | %.4f | %.4f | %d | %.2f |", k, t, g, c, p, t / g }')")
      check "kavelor / GEOS wall time on Great Britain, $cores" \
        "$(ratio "${gb_wall[$mode]}" "$geos_wall")" 1.5
    done
  else
    checks+=("- kavelor / GEOS wall time on Great Britain: not measured (no libgeos-dev)")
  fi
fi

case $tables in all|sizes|outlines)
  check "peak RSS MiB over all cases" "$(awk -v m="$rss_peak" 'BEGIN { print m / 1024 }')" 64 below ;;
esac

echo
if [ -n "$tool" ]; then version=$tool; else
  version="kavelor $(git -C "$repo" describe --always --dirty 2>/dev/null || echo unknown)"; fi
echo "$version," \
  "seed $seed, median of $runs runs;" \
  "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), $(uname -sr);" \
  "load average $load_start at the start, $(cut -d ' ' -f 1-3 /proc/loadavg) at the end"
echo
# A markdown table: its header, its alignment line and its rows; nothing
# without rows.
table() {
  local header=$1 align=$2
  shift 2
  [ $# -gt 0 ] || return 0
  echo "$header"
  echo "$align"
  printf '%s\n' "$@"
  echo
}
table "| Vertices | Polygons | Input MB | Wall s | Wall s (min-max) | Vertices/s | Written MB | Output MB | Written MB/s | Peak RSS MiB | Floor s | Run/floor |" \
  "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|" "${rows[@]}"
table "| Case | Vertices | Extent km | Lon x lat deg | Wall s | Wall s (min-max) | Written MB | Output MB | Floor s | Run/floor | Peak RSS MiB |" \
  "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|" "${outline_rows[@]}"
table "| Import input MB | Features | Vertices written | Wall s | MB/s | Output MB | Peak RSS MiB | Read once s | Run/read |" \
  "|---:|---:|---:|---:|---:|---:|---:|---:|---:|" ${import_row:+"$import_row"}
table "| Input | On | Wall s | Wall s (min-max) | Floor s | Run/floor | Peak RSS MiB | CPU s | Pass CPU s | CPU/pass |" \
  "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|" "${target_rows[@]}"
table "| Outline | kavelor on | kavelor wall s | GEOS wall s | GEOS cutting CPU s | GEOS area pieces | kavelor/GEOS |" \
  "|---|---|---:|---:|---:|---:|---:|" "${geos_rows[@]}"
echo "Targets:"
printf '%s\n' "${checks[@]}"
