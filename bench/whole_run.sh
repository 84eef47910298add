#!/usr/bin/env bash
# The engineer's whole run on a SIZE x SIZE grid (5 load cases, 2
# combinations): the report, --json, --csv, the pictures with their design
# pictures, and the report as PDF and HTML with the pictures. Timed two ways
# side by side: each program on its own, as before (slab, slab-plot --design,
# slab-report --pictures INPUT twice, each analysing again), drawn once
# (slab --pictures DIR --design, slab-report --pictures DIR), and in one run
# (slab --pictures DIR --design --pdf F --html F, the renderings beside the
# data files). Prints the median wall time of each and its ratio to slab's
# own run with the report alone (goal: at most 4).
#
#   bench/whole_run.sh [BUILD_DIR] [SIZE] [RUNS]   # defaults: build, 104, 3
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
size=${2:-104}
runs=${3:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "WHOLE RUN ${size} X ${size} JOINTS"
  echo "PINNED ALL ROUND, FIVE LOAD CASES"
  echo "${size}, 0.5, ${size}, 0.5, 8, 3600, 0.2, 5"
  echo "1, 1, 1, 1"
  for k in 1 2 3 4 5; do
    echo "\"CASE ${k}\""
    echo "0.1${k}, 1, 1"
    echo "$(((size * k) / 6)).25, $(((size + 1) / 2)).5, 12"
    echo "ROW, $(((size * k) / 6)), 1, ${size}, 1.5"
  done
} >"$work/w.dat"
combine=(--combine "ULS=1.2*1+1.6*2" --combine "SLS=1*3+1*4+0.5*5")

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() {  # the wall time of the commands given as one shell text
  local start end
  start=$(date +%s.%N)
  (cd "$work" && export SOURCE_DATE_EPOCH=0 && eval "$1") >/dev/null 2>"$work/err" ||
    { cat "$work/err" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
time_of() {
  for _ in $(seq "$runs"); do seconds "$1"; done | median
}

s="'$build/slab'" p="'$build/slab-plot'" r="'$build/slab-report'"
c="${combine[*]}"
report_alone=$(time_of "$s w.dat -q -o w.rpt")
separately=$(time_of "rm -rf t pics; $s w.dat -q -o w.rpt --json w.json --csv t $c &&
  $p w.dat --design -o pics $c && $r w.rpt --pdf --pictures w.dat -o w.pdf &&
  $r w.rpt --html --pictures w.dat -o w.html")
once=$(time_of "rm -rf t pics; $s w.dat -q -o w.rpt --json w.json --csv t --pictures pics --design $c &&
  $r w.rpt --pdf --pictures pics -o w.pdf && $r w.rpt --html --pictures pics -o w.html")
one_run=$(time_of "rm -rf t pics; $s w.dat -q -o w.rpt --json w.json --csv t --pictures pics --design $c \
  --pdf w.pdf --html w.html")
printf '%-34s %8s %7s\n' "${size} x ${size}, 5 cases, 2 combinations" "wall (s)" ratio
printf '%-34s %8.2f %7.2f\n' "slab, the report alone" "$report_alone" 1
printf '%-34s %8.2f %7.2f\n' "each program analysing again" "$separately" \
  "$(awk -v a="$separately" -v b="$report_alone" 'BEGIN { print a / b }')"
printf '%-34s %8.2f %7.2f\n' "drawn once" "$once" \
  "$(awk -v a="$once" -v b="$report_alone" 'BEGIN { print a / b }')"
printf '%-34s %8.2f %7.2f\n' "in one run (slab --pdf --html)" "$one_run" \
  "$(awk -v a="$one_run" -v b="$report_alone" 'BEGIN { print a / b }')"
