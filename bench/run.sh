#!/bin/sh
# The benchmark behind `make bench`: generates large sources, checks that
# they assemble cleanly, then times the assembler on them.
#
#   bench/run.sh <build folder>
#
# The build folder holds zebas (with zebas.defs beside it), zebas_gen and
# zebas_measure. The sources go to <build folder>/bench/, where zebas also
# writes its listing and object files, since it writes them beside the source.
#
# For each size, in the same run: `cat` of the source to /dev/null (the
# floor: reading the file and starting a process), the default assembly
# (listing and Intel HEX), the assembly without listing (-l) and the one
# with a binary image (-b). Each is the best of BENCH_RUNS runs (default 5).
# BENCH_SIZES overrides the sizes in lines (default "20000 100000"),
# BENCH_SEED the generator's seed (default: its own fixed seed).
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 <build folder>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
runs=${BENCH_RUNS:-5}
sizes=${BENCH_SIZES:-20000 100000}
zebas=$build/zebas
gen=$build/zebas_gen
measure=$build/zebas_measure
for tool in "$zebas" "$gen" "$measure"; do
  if [ ! -x "$tool" ]; then
    echo "$0: $tool is missing: build zebas, zebas_gen and zebas_measure first" >&2
    exit 2
  fi
done
seedarg=
if [ -n "${BENCH_SEED:-}" ]; then
  seedarg="-s $BENCH_SEED"
fi

work=$build/bench
mkdir -p "$work"
cd "$work"

# A clean assembly exits with 0 and reports nothing: no error or warning line
# on the console or in the listing, and the summary says so.
check_clean() { # check_clean <name>
  status=0
  "$zebas" "$1" >"$1.console" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || grep -q 'ERROR\|Warning' "$1.console" "$1.lst" ||
    ! grep -q '^- No Errors' "$1.console" || ! grep -q '^- No Undefined Labels' "$1.console"; then
    echo "$0: $1.a80 does not assemble cleanly (exit status $status):" >&2
    grep -m 10 'ERROR\|Warning' "$1.console" >&2 || true
    exit 1
  fi
}

# Prints "<best ms> <peak KiB> <status>" for the command; ends the benchmark
# when any of its runs failed.
timeit() {
  if ! "$measure" "$runs" -- "$@"; then
    echo "$0: '$*' failed" >&2
    exit 1
  fi
}

results=$work/results.txt
: >"$results"
for lines in $sizes; do
  name=src$lines
  # shellcheck disable=SC2086 # the seed option is two words or none
  "$gen" $seedarg -v "$lines" >"$name.a80" 2>"$name.stats"
  # shellcheck disable=SC2086
  out=$(timeit "$gen" $seedarg "$lines")
  genms=${out%% *}
  count=$(wc -l <"$name.a80" | tr -d ' ')
  bytes=$(wc -c <"$name.a80" | tr -d ' ')
  labels=$(sed -n 's/^labels \([0-9]*\).*/\1/p' "$name.stats")
  names=$(sed -n 's/^new names \([0-9]*\)$/\1/p' "$name.stats")
  store=$(sed -n 's/.*macro store \([0-9]*\) of.*/\1/p' "$name.stats")
  echo "$name.a80: $count lines, $bytes bytes, $labels labels, $names new names," \
    "$store macro-store bytes; generated in $genms ms"
  check_clean "$name"
  for variant in cat default -l -b; do
    case $variant in
      cat) out=$(timeit cat "$name.a80") ;;
      default) out=$(timeit "$zebas" "$name") ;;
      *) out=$(timeit "$zebas" "$name" "$variant") ;;
    esac
    echo "$count $variant $out" >>"$results"
  done
done

echo
echo "best of $runs runs; ratio = wall time / wall time of cat on the same source"
awk '
  BEGIN {
    printf "%8s  %-12s %10s %12s %8s %10s\n", "lines", "command", "wall ms", "lines/s", "ratio", "peak KiB"
  }
  {
    lines = $1; what = $2; ms = $3; rss = $4
    if (what == "cat") { floor = ms; label = "cat" }
    else if (what == "default") label = "zebas"
    else label = "zebas " what
    rate = ms > 0 ? lines / (ms / 1000) : 0
    ratio = floor > 0 ? ms / floor : 0
    printf "%8d  %-12s %10.1f %12.0f %8.1f %10d\n", lines, label, ms, rate, ratio, rss
  }' "$results"
