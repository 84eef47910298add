#!/usr/bin/env bash
# Whole runs with every table printed, on the largest grid the 16-bit counts
# allow (104 x 104) and on 60 x 60: generates each slab (edges pinned; a load
# case with a uniform load, point loads and line loads, and one with point
# loads only), answers the dialogue so that every table is printed (plate
# table, all displacements, joint moments), and times `slab` on 1, 2, 4 and
# 8 factorisation threads (SLAB_THREADS) next to slab_openblas_run, which
# reads the same file and only assembles, factors (dpbtrf) and solves
# (dpbtrs) the same band with OpenBLAS, on 1, 2, 4 and 8 OpenBLAS threads.
# Reports the median wall time, its range and the peak resident memory of
# each, the ratios to the OpenBLAS-only process on one thread and on its best
# thread count, and checks the memory against the band storage.
#
#   bench/setup.sh                 # OpenBLAS, Google Benchmark, GNU time
#   scripts/whole_run.sh [BUILD_DIR] [RUNS] [GRID...]   # defaults: build-bench, 5, 60 104
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-5}
shift $(($# > 2 ? 2 : $#))
grids=("$@")
[ ${#grids[@]} -gt 0 ] || grids=(60 104)
threads=(1 2 4 8)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSLAB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target slab slab_openblas_run >/dev/null
build=$(cd "$build" && pwd)
slab="$build/slab"
yardstick="$build/bench/slab_openblas_run"
[ -x /usr/bin/time ] || { echo "GNU time is missing: run bench/setup.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One timed run: prints "<wall seconds> <peak kilobytes>".
timed() {
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
    { cat "$work/stderr.txt" >&2; exit 1; }
  cat "$work/time.txt"
}
# "median low high" of the first column of a file.
spread() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'; }

for grid in "${grids[@]}"; do
  mid=$((grid / 2))
  # The input data file: two titles, the structure line, the edges, then the
  # load cases (title; uniform load, point count, line count; the records).
  {
    echo "WHOLE RUN: ${grid} X ${grid} JOINTS AT 0.5 FT"
    echo "ALL EDGES PINNED, UNIFORM, POINT AND LINE LOADS"
    echo "${grid}, 0.5, ${grid}, 0.5, 8, 3600, 0.2, 2"
    echo "1, 1, 1, 1"
    echo '"UNIFORM, POINT AND LINE LOADS"'
    echo "0.15, 3, 2"
    echo "$((grid / 4)).5, $((grid * 2 / 5)).25, 12"
    echo "${mid}, ${mid}, 25"
    echo "$((grid * 3 / 4)), $((grid / 5)).5, -6"
    echo "ROW, $((grid * 3 / 10)), $((grid / 10)), $((grid * 9 / 10)), 1.5"
    echo "COLUMN, $((grid * 7 / 10)), $((grid / 20)), $((grid - 4)), 0.8"
    echo '"POINT LOADS ONLY"'
    echo "0, 2, 0"
    echo "$((grid / 10)), $((grid / 10)), 5"
    echo "$((grid - 8)).5, $((grid - 8)).5, 5"
  } >"$work/whole.dat"
  # Enter at the title screen, report to a file, its name, the data file,
  # the plate table; per load case all displacements and the joint moments.
  printf '\nF\nwhole.rpt\nwhole.dat\nY\nY\nA\nY\nY\nA\nY\n' >"$work/whole.ans"

  for t in "${threads[@]}"; do : >"$work/slab.$t"; : >"$work/blas.$t"; done
  for _ in $(seq "$runs"); do
    for t in "${threads[@]}"; do
      (cd "$work" && timed env SOURCE_DATE_EPOCH=0 SLAB_THREADS="$t" "$slab" <whole.ans) >>"$work/slab.$t"
      (cd "$work" && timed "$yardstick" whole.dat "$t") >>"$work/blas.$t"
    done
  done

  n=$((3 * grid * grid)); band=$((3 * grid + 6))
  echo
  echo "Whole run, ${grid} x ${grid} joints (${n} equations, band ${band}), every table printed; median of ${runs} runs"
  awk -v n="$n" -v band="$band" -v rb="$(wc -c <"$work/whole.rpt")" 'BEGIN {
    bandMiB = n * band * 8 / 1048576
    printf "band storage %.1f MiB, memory limit 1.1 x band + 10 MiB = %.1f MiB, report %.1f MiB\n", bandMiB, 1.1 * bandMiB + 10, rb / 1048576
  }'
  best=""
  for t in "${threads[@]}"; do
    read -r m _ _ < <(spread <(cut -d' ' -f1 "$work/blas.$t"))
    if [ -z "$best" ] || awk -v a="$m" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$m; bestThreads=$t; fi
  done
  read -r blas1 _ _ < <(spread <(cut -d' ' -f1 "$work/blas.1"))
  printf '%-30s %9s %12s %9s %12s %14s\n' "" "wall (s)" "range" "peak MiB" "/ BLAS 1 thr" "/ BLAS best"
  for t in "${threads[@]}"; do
    read -r m lo hi < <(spread <(cut -d' ' -f1 "$work/slab.$t"))
    peak=$(cut -d' ' -f2 "$work/slab.$t" | sort -n | tail -1)
    awk -v label="slab, SLAB_THREADS=$t" -v m="$m" -v lo="$lo" -v hi="$hi" -v p="$peak" -v b1="$blas1" -v bb="$best" -v bt="$bestThreads" 'BEGIN {
      printf "%-30s %9.2f %5.2f-%-6.2f %9.1f %11.2fx %10.2fx (%d)\n", label, m, lo, hi, p / 1024, m / b1, m / bb, bt }'
  done
  for t in "${threads[@]}"; do
    read -r m lo hi < <(spread <(cut -d' ' -f1 "$work/blas.$t"))
    peak=$(cut -d' ' -f2 "$work/blas.$t" | sort -n | tail -1)
    awk -v label="OpenBLAS-only, $t thread(s)" -v m="$m" -v lo="$lo" -v hi="$hi" -v p="$peak" 'BEGIN {
      printf "%-30s %9.2f %5.2f-%-6.2f %9.1f\n", label, m, lo, hi, p / 1024 }'
  done
done
