#!/usr/bin/env bash
# An input file that changes between the two passes must end the run with
# exit status 1 and "input file %s changed during assembly" on standard
# output, instead of a pass 2 over other text that reports success.
#
#   changed.sh <path to zebas> <scenario>
#
# The change has to fall exactly between the passes, so the program runs
# under gdb: a breakpoint on passline, which announces each pass, is passed
# over once (pass 1) and on its second hit runs the scenario's change of a
# file, then lets the run go on. Exit status 0 when everything matches, 1
# otherwise, 77 (skipped) when gdb is missing or cannot run a program here.
#
# Every input starts with the modification time OLD, so a change in place
# gets a new time whatever the clock's resolution; the scenarios that put OLD
# back leave only the size or only the identity to tell the change.
#
# Scenarios:
#   unchanged         the files are only read between the passes: the run
#                     must end normally
#   source_inplace    the source rewritten in place, same size
#   source_size       the source grows in place, its time put back
#   source_renamed    a new source, same size and time, renamed over the old
#   include_inplace   the INCLUDE file rewritten in place, same size
#   include_renamed   a new INCLUDE file, same size and time, renamed over it
set -uo pipefail

readonly RUN_TIMEOUT=120
readonly OLD=@1000000000

die() {
  echo "changed.sh: $*" >&2
  exit 1
}

[[ $# -eq 2 ]] || die "usage: changed.sh <zebas binary> <scenario>"
zebas=$(realpath -e -- "$1" 2>/dev/null) || die "no such binary: $1"
scenario=$2

if ! command -v gdb >/dev/null; then
  echo "changed.sh: gdb is not installed; skipped"
  exit 77
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-changed.XXXXXX") || die "mktemp failed"
trap 'rm -rf -- "$tmp"' EXIT
cd -- "$tmp" || die "cannot enter $tmp"

# gdb must not look for debugging information on the network, and a
# sanitizer build's leak check cannot run under a debugger.
unset DEBUGINFOD_URLS ZEBAS
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

runner=()
command -v timeout >/dev/null && runner=(timeout "$RUN_TIMEOUT")

# A debugger that cannot run a program at all (no ptrace in a container)
# says nothing about the assembler.
if ! "${runner[@]}" gdb -q -nx -batch -ex run --args /bin/true >probe.out 2>&1 ||
  ! grep -q 'exited normally' probe.out; then
  echo "changed.sh: gdb cannot run a program here; skipped"
  sed 's/^/  /' probe.out
  exit 77
fi

printf '\tNOP\n\tDB\t1\n' >case.a80
case $scenario in
  unchanged)
    between='cat case.a80 >/dev/null'
    ;;
  source_inplace)
    between="printf '\\tNOP\\n\\tDB\\t2\\n' 1<>case.a80"
    ;;
  source_size)
    between="printf '\\tNOP\\n' >>case.a80 && touch -d $OLD case.a80"
    ;;
  source_renamed)
    between="printf '\\tNOP\\n\\tDB\\t2\\n' >new.a80 && touch -d $OLD new.a80 && mv new.a80 case.a80"
    ;;
  include_inplace | include_renamed)
    printf '\tNOP\n\tINCLUDE\tinc.a80\n\tDB\t3\n' >case.a80
    printf '\tDB\t1\n' >inc.a80
    between="printf '\\tDB\\t2\\n' 1<>inc.a80"
    [[ $scenario == include_renamed ]] &&
      between="printf '\\tDB\\t2\\n' >new.a80 && touch -d $OLD new.a80 && mv new.a80 inc.a80"
    ;;
  *) die "unknown scenario: $scenario" ;;
esac
touch -d "$OLD" ./*.a80 || die "cannot set the modification time"
cp -p -- case.a80 source.before

printf '%s\n' "$between" >between.sh
cat >gdb.cmd <<EOF
set pagination off
set confirm off
break passline
ignore 1 1
commands 1
  shell bash between.sh && echo done >between.done
  continue
end
run case >out.txt 2>err.txt
printf "ZEBAS_EXIT=%d\\n", \$_exitcode
EOF
"${runner[@]}" gdb -q -nx -batch -x gdb.cmd "$zebas" >gdb.out 2>&1

failures=0
fail() {
  echo "---- $*"
  failures=$((failures + 1))
}
show_gdb() {
  echo "gdb said:"
  sed 's/^/  /' gdb.out | head -n 40
}

if [[ ! -e between.done ]] && grep -q 'Function "passline" not defined' gdb.out; then
  # A stripped or optimised build without debugging information: nothing
  # to stop at between the passes.
  echo "changed.sh: $zebas has no function passline for gdb to stop at (built without debugging information?); skipped"
  exit 77
fi
if [[ ! -e between.done ]]; then
  fail "the change between the passes did not run: passline was not reached a second time, or the change failed"
  show_gdb
  exit 1
fi
rc=$(sed -n 's/^ZEBAS_EXIT=//p' gdb.out)
if [[ -z $rc ]]; then
  fail "the run did not end with an exit status (killed by a signal?)"
  show_gdb
  exit 1
fi

expected_stdout=$tmp/expected.stdout
if [[ $scenario == unchanged ]]; then
  expected_rc=0
  printf -- "- ZEBAS (8048/41) Macro Assembler V1.54\nPASS 1\nPASS 2\n\nSeg '_CODE'\nBase 0000  Total 0002 bytes\n\n- No Undefined Labels\n- No Errors\n\n" >"$expected_stdout"
else
  expected_rc=1
  name=case.a80
  [[ $scenario == include_* ]] && name=inc.a80
  printf -- '- ZEBAS (8048/41) Macro Assembler V1.54\nPASS 1\nPASS 2\ninput file %s changed during assembly\n' "$name" >"$expected_stdout"
fi

[[ $rc == "$expected_rc" ]] || fail "exit status: expected $expected_rc, actual $rc"
if ! cmp -s -- "$expected_stdout" out.txt; then
  fail "MISMATCH: stdout (- expected, + actual)"
  diff -u --label expected/stdout --label actual/stdout <(cat -A -- "$expected_stdout") <(cat -A out.txt) | head -n 100
fi
if [[ -s err.txt ]]; then
  fail "MISMATCH: stderr should be empty"
  cat -A err.txt | head -n 40
fi
# The change is the scenario's own: the run must not have touched the source.
if [[ $scenario == include_* || $scenario == unchanged ]] && ! cmp -s source.before case.a80; then
  fail "the source was changed by the run"
fi

if ((failures > 0)); then
  show_gdb
  echo "FAIL safety.changed.$scenario: $failures difference(s)"
  exit 1
fi
echo "PASS safety.changed.$scenario"
exit 0
