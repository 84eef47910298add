#!/bin/sh
# Makes the expected reports and console texts of the golden runs anew from
# the built program. Review every change with `git diff` before committing:
# these files are what the tests hold the program to.
#   tests/app/golden/regenerate.sh build/slab
set -eu
slab=$(realpath "${1:-build/slab}")
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # name, data file, answers file (both relative to the repo)
  mkdir -p "$work/$1/$(dirname "$2")"
  cp "$repo/$2" "$work/$1/$2"
  (cd "$work/$1" && SOURCE_DATE_EPOCH=1700000000 "$slab" < "$repo/$3" > "$here/$1.con" || true)
  cp "$work/$1/$1.rpt" "$here/$1.rpt"
}

for example in pinned-square office-bay cantilever-balcony; do
  run "$example" "examples/$example.dat" "examples/$example.answers"
done
run oddities tests/app/golden/oddities.dat tests/app/golden/oddities.ans
