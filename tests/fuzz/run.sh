#!/usr/bin/env bash
# Runs the fuzz target: seeds from the golden cases and examples, the
# dictionary, the corpus kept in <build>/fuzz-corpus from run to run.
#
#   run.sh <build folder> <seconds> [<jobs>]
#
# With jobs > 1 that many fuzzing processes run side by side on the shared
# corpus (their logs are <build>/fuzz-<n>.log), and the executions of all of
# them are added up. Any finding is left in <build>/fuzz-findings and fails
# the run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
jobs=${3:-1}
target=$build/zebas_fuzz
[[ -x $target ]] || { echo "no fuzz target $target"; exit 2; }
seeds=$build/fuzz-seeds corpus=$build/fuzz-corpus findings=$build/fuzz-findings
rm -rf "$seeds"
mkdir -p "$corpus" "$findings"
bash "$here/seeds.sh" "$seeds"
args=(-max_total_time="$seconds" -dict="$here/zebas.dict" -artifact_prefix="$findings/"
      -max_len=2048 -timeout=10 -print_final_stats=1)
# The sanitizer's checks of printf formats cost more than the assembly of a
# small input (every message is formatted); the formats are checked by the
# compiler instead.
export ASAN_OPTIONS=${ASAN_OPTIONS:-check_printf=0}
cd "$build" || exit 2
if ((jobs > 1)); then
  rm -f fuzz-*.log
  "$target" "${args[@]}" -jobs="$jobs" -workers="$jobs" -reload=1 "$corpus" "$seeds" "$here/regressions" >/dev/null 2>&1
  status=$?
  total=0
  for log in fuzz-*.log; do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    total=$((total + ${n:-0}))
  done
  echo "$jobs jobs, $total executions in all; corpus: $(ls "$corpus" | wc -l) inputs"
else
  "$target" "${args[@]}" "$corpus" "$seeds" "$here/regressions"
  status=$?
fi
if compgen -G "$findings/*" >/dev/null; then
  echo "fuzz findings in $findings:"
  ls -l "$findings"
  exit 1
fi
exit $status
