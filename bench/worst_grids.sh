#!/usr/bin/env bash
# Whole runs of the worst grid of every shape the 16-bit counts allow: for
# each short side S from 2 to 104 joints, the longest grid within 32767
# equations (S x floor(10922 / S)), both ways round (S rows of joints and S
# columns), and the 104 x 104 square. Each run prints every table (plate
# table, all displacements, joint moments) for a load case of uniform, point
# and line loads on a slab pinned all round. Prints, per grid, the band the
# program solves in (across the rows, or up the columns for long grids whose
# band across would be slow), the median wall time and the peak resident
# memory, then the slowest and the largest runs against the goals of 1 s and
# 100 MiB.
#
#   bench/setup.sh                             # GNU time
#   bench/worst_grids.sh [BUILD_DIR] [RUNS]    # defaults: build-bench, 3
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-3}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target slab >/dev/null
slab="$(cd "$build" && pwd)/slab"
[ -x /usr/bin/time ] || { echo "GNU time is missing: run bench/setup.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '\nF\nworst.rpt\nworst.dat\nY\nY\nA\nY\n' >"$work/worst.ans"

grids=()
for short in $(seq 2 104); do
  long=$((10922 / short))
  grids+=("$short $long")
  [ "$long" -ne "$short" ] && grids+=("$long $short")
done
grids+=("104 104")

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%6s %6s %9s %6s %-12s %9s %9s %9s\n' rows cols equations band order "wall (s)" "range" "peak MiB"
: >"$work/results"
for grid in "${grids[@]}"; do
  read -r rows cols <<<"$grid"
  # Band work across the rows against the limit the program uses.
  read -r band order < <(awk -v r="$rows" -v c="$cols" 'BEGIN {
    n = 3 * r * c; across = 3 * c + 6; up = 3 * r + 6
    if (n * across * across > 4e9 && up < across) print up, "up columns"; else print across, "across rows"
  }')
  {
    echo "WORST GRID ${rows} X ${cols} JOINTS"
    echo "PINNED ALL ROUND, UNIFORM, POINT AND LINE LOADS"
    echo "${rows}, 0.5, ${cols}, 0.5, 8, 3600, 0.2, 1"
    echo "1, 1, 1, 1"
    echo '"UNIFORM, POINT AND LINE LOADS"'
    echo "0.15, 2, 2"
    echo "$(((rows + 1) / 2)).25, $(((cols + 1) / 2)).5, 12"
    echo "1.5, 1.5, 4"
    echo "ROW, $(((rows + 1) / 2)), 1, ${cols}, 1.5"
    echo "COLUMN, $(((cols + 1) / 2)), 1, ${rows}, 0.8"
  } >"$work/worst.dat"
  : >"$work/times"
  for _ in $(seq "$runs"); do
    (cd "$work" && SOURCE_DATE_EPOCH=0 /usr/bin/time -f '%e %M' -o time.txt "$slab" \
      <worst.ans >/dev/null 2>stderr.txt) || { cat "$work/stderr.txt" >&2; exit 1; }
    cat "$work/time.txt" >>"$work/times"
  done
  wall=$(cut -d' ' -f1 "$work/times" | median)
  low=$(cut -d' ' -f1 "$work/times" | sort -n | head -1)
  high=$(cut -d' ' -f1 "$work/times" | sort -n | tail -1)
  peak=$(cut -d' ' -f2 "$work/times" | sort -n | tail -1)
  printf '%6d %6d %9d %6d %-12s %9.2f %4.2f-%4.2f %9.1f\n' "$rows" "$cols" $((3 * rows * cols)) \
    "$band" "$order" "$wall" "$low" "$high" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
  echo "$rows $cols $wall $peak" >>"$work/results"
done

echo
sort -k3 -n -r "$work/results" | head -1 | awk '{ printf "slowest: %d x %d, %.2f s (goal 1 s)\n", $1, $2, $3 }'
sort -k4 -n -r "$work/results" | head -1 |
  awk '{ printf "largest: %d x %d, %.1f MiB peak (goal 100 MiB)\n", $1, $2, $4 / 1024 }'
