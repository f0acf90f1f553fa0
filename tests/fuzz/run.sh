#!/usr/bin/env bash
# Runs the fuzz target: seeds from the golden cases and examples, the
# dictionary, the corpus kept in <build>/fuzz-corpus from run to run.
#
#   run.sh <build folder> <seconds> [<jobs>]
#
# With jobs > 1 libFuzzer's fork mode spreads the work over that many
# processes. Any finding is left in <build>/fuzz-findings and fails the run.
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
      -max_len=4096 -timeout=10 -print_final_stats=1)
((jobs > 1)) && args+=(-fork="$jobs" -ignore_crashes=0)
cd "$build" || exit 2
"$target" "${args[@]}" "$corpus" "$seeds" "$here/regressions"
status=$?
if compgen -G "$findings/*" >/dev/null; then
  echo "fuzz findings in $findings:"
  ls -l "$findings"
  exit 1
fi
exit $status
