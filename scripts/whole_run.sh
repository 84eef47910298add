#!/usr/bin/env bash
# Whole runs on the largest grid the 16-bit counts allow: generates a
# 104 x 104 slab (edges pinned; a load case with a uniform load, point loads
# and line loads, and one with point loads only), answers the dialogue so
# that every table is printed (plate table, all displacements, joint
# moments), and times `slab` on it next to slab_openblas_run, which reads the
# same file and only assembles, factors (dpbtrf) and solves (dpbtrs) the same
# band with OpenBLAS on one thread. Reports the median wall time and the peak
# resident memory of each, and checks the memory against the band storage.
#
#   bench/setup.sh                 # OpenBLAS, Google Benchmark, GNU time
#   scripts/whole_run.sh [BUILD_DIR] [RUNS]    # defaults: build-bench, 5
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-5}
grid=104

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSLAB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target slab slab_openblas_run >/dev/null
build=$(cd "$build" && pwd)
slab="$build/slab"
yardstick="$build/bench/slab_openblas_run"
[ -x /usr/bin/time ] || { echo "GNU time is missing: run bench/setup.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The input data file: two titles, the structure line, the edges, then the
# load cases (title; uniform load, point count, line count; the records).
{
  echo "LARGEST GRID: ${grid} X ${grid} JOINTS AT 0.5 FT"
  echo "ALL EDGES PINNED, UNIFORM, POINT AND LINE LOADS"
  echo "${grid}, 0.5, ${grid}, 0.5, 8, 3600, 0.2, 2"
  echo "1, 1, 1, 1"
  echo '"UNIFORM, POINT AND LINE LOADS"'
  echo "0.15, 3, 2"
  echo "26.5, 40.25, 12"
  echo "52, 52, 25"
  echo "80, 20.5, -6"
  echo "ROW, 30, 10, 90, 1.5"
  echo "COLUMN, 70, 5, 100, 0.8"
  echo '"POINT LOADS ONLY"'
  echo "0, 2, 0"
  echo "10, 10, 5"
  echo "95.5, 95.5, 5"
} >"$work/largest.dat"

# Enter at the title screen, report to a file, its name, the data file, the
# plate table; per load case all displacements and the joint moments.
printf '\nF\nlargest.rpt\nlargest.dat\nY\nY\nA\nY\nY\nA\nY\n' >"$work/largest.ans"

# One timed run: prints "<wall seconds> <peak kilobytes>".
timed() {
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
    { cat "$work/stderr.txt" >&2; exit 1; }
  cat "$work/time.txt"
}

: >"$work/slab.times"
: >"$work/openblas.times"
for _ in $(seq "$runs"); do
  (cd "$work" && timed env SOURCE_DATE_EPOCH=0 "$slab" <largest.ans) >>"$work/slab.times"
  (cd "$work" && timed "$yardstick" largest.dat) >>"$work/openblas.times"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
slabWall=$(cut -d' ' -f1 "$work/slab.times" | median)
slabPeak=$(cut -d' ' -f2 "$work/slab.times" | sort -n | tail -1)
blasWall=$(cut -d' ' -f1 "$work/openblas.times" | median)
blasPeak=$(cut -d' ' -f2 "$work/openblas.times" | sort -n | tail -1)
reportBytes=$(wc -c <"$work/largest.rpt")

awk -v grid="$grid" -v runs="$runs" -v sw="$slabWall" -v sp="$slabPeak" -v bw="$blasWall" \
  -v bp="$blasPeak" -v rb="$reportBytes" 'BEGIN {
  n = 3 * grid * grid; band = 3 * grid + 6
  bandMiB = n * band * 8 / 1048576
  limitMiB = 1.1 * bandMiB + 10
  printf "Whole run, %d x %d joints (%d equations, band %d), every table printed; median of %d runs\n", grid, grid, n, band, runs
  printf "band storage %.1f MiB, memory limit 1.1 x band + 10 MiB = %.1f MiB, report %.1f MiB\n", bandMiB, limitMiB, rb / 1048576
  printf "%-28s %10s %14s\n", "", "wall (s)", "peak RSS (MiB)"
  printf "%-28s %10.2f %14.1f\n", "slab", sw, sp / 1024
  printf "%-28s %10.2f %14.1f\n", "OpenBLAS-only process", bw, bp / 1024
  printf "slab / OpenBLAS-only: %.2fx wall; slab peak memory %s the limit\n", (bw > 0 ? sw / bw : 0), (sp / 1024 <= limitMiB ? "within" : "OVER")
}'
