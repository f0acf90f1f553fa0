#!/usr/bin/env bash
# INCLUDE of a file the run is writing, where the golden runner cannot set
# the run up: the console redirected into the scratch folder, and a listing
# that has grown past the output buffers before the INCLUDE reads it.
#
#   console.sh <path to zebas> <scenario>
#
# Scenarios:
#   stdout    standard output is redirected to out.txt and the source
#             INCLUDEs out.txt
#   stderr    the same with standard error and err.txt
#   grown     400 rows of listing come before INCLUDE case.lst, so in pass 2
#             the file already holds text that an INCLUDE would read back
#             and list again, without end
#
# Each INCLUDE must be refused in both passes with "INCLUDE of output file
# %s" through the ordinary error path, and the run must go on to its end
# with exit status 4. A file size limit and a timeout keep a run that does
# read its own output from filling the disk.
# Exit status 0 when everything matches, 1 otherwise.
set -uo pipefail

readonly RUN_TIMEOUT=30
readonly SIZE_LIMIT_KB=4096

die() {
  echo "console.sh: $*" >&2
  exit 1
}

[[ $# -eq 2 ]] || die "usage: console.sh <zebas binary> <scenario>"
zebas=$(realpath -e -- "$1" 2>/dev/null) || die "no such binary: $1"
scenario=$2

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-safety.XXXXXX") || die "mktemp failed"
trap 'rm -rf -- "$tmp"' EXIT
cd -- "$tmp" || die "cannot enter $tmp"

runner=()
command -v timeout >/dev/null && runner=(timeout "$RUN_TIMEOUT")

# run <stdout file> <stderr file> <words...>: the run's exit status in $rc.
run() {
  local out=$1 err=$2
  shift 2
  (
    ulimit -f "$SIZE_LIMIT_KB"
    exec "${runner[@]}" env -u ZEBAS "$zebas" "$@"
  ) </dev/null >"$out" 2>"$err"
  rc=$?
}

failures=0
expect_rc() {
  if [[ $rc != "$1" ]]; then
    echo "---- exit status: expected $1, actual $rc"
    case $rc in
      124) echo "     (the run timed out after ${RUN_TIMEOUT}s)" ;;
      153) echo "     (the run was stopped at the file size limit of ${SIZE_LIMIT_KB} KiB)" ;;
    esac
    failures=$((failures + 1))
  fi
}
expect_file() { # expect_file <what> <actual file>, the expected bytes on standard input
  cat >"$tmp/expected"
  if ! cmp -s -- "$tmp/expected" "$2"; then
    echo "---- MISMATCH: $1 (- expected, + actual)"
    diff -u --label "expected/$1" --label "actual/$1" <(cat -A -- "$tmp/expected") <(cat -A -- "$2") | head -n 200
    failures=$((failures + 1))
  fi
}

# The console and the listing of a source "NOP / INCLUDE <name> / DB 2"
# whose INCLUDE is refused: the message stands under the INCLUDE row (it is
# listed before it acts) and marks the next statement, DB 2 at 0001, whose
# row and caret are echoed in both passes.
t=$'\t'
echoed() { # echoed <byte>: the DB row as echoed, with its caret line
  printf '0001 %s           >0003<%sDB%s2\n                        %s  %s^\n' "$1" "$t" "$t" "$t" "$t"
}
three_line_console() { # three_line_console <name>
  printf -- '- ZEBAS (8048/41) Macro Assembler V1.54\nPASS 1\n'
  printf '** ERROR Line 0002 INCLUDE of output file %s\n' "$1"
  echoed 00
  printf 'PASS 2\n'
  printf '** ERROR Line 0002 INCLUDE of output file %s\n' "$1"
  echoed 02
  printf "\nSeg '_CODE'\nBase 0000  Total 0002 bytes\n\n- No Undefined Labels\n-   2 Errors\n\n"
}
three_line_listing() { # three_line_listing <name>
  printf 'V1.54\nPASS 1\n** ERROR Line 0002 INCLUDE of output file %s\nPASS 2\n' "$1"
  printf '0000 00            0001 %sNOP\n0001               0002 %sINCLUDE%s%s\n' "$t" "$t" "$t" "$1"
  printf '** ERROR Line 0002 INCLUDE of output file %s\n' "$1"
  printf '0001 02           >0003<%sDB%s2\n                        %s  %s^\n' "$t" "$t" "$t" "$t"
  printf "\nCONSTANTS\n\nSeg '_CODE'\nBase 0000  Total 0002 bytes\n\n\n- No Undefined Labels\n-   2 Errors\n\n"
}

# The same for 400 NOPs (0000 to 018f) before the INCLUDE, which is then
# line 401 at 0190, and DB 2 line 402 at 0190.
grown_console() {
  printf -- '- ZEBAS (8048/41) Macro Assembler V1.54\nPASS 1\n'
  printf '** ERROR Line 0401 INCLUDE of output file case.lst\n'
  printf '0190 00           >0402<\tDB\t2\n                        \t  \t^\n'
  printf 'PASS 2\n'
  printf '** ERROR Line 0401 INCLUDE of output file case.lst\n'
  printf '0190 02           >0402<\tDB\t2\n                        \t  \t^\n'
  printf "\nSeg '_CODE'\nBase 0000  Total 0191 bytes\n\n- No Undefined Labels\n-   2 Errors\n\n"
}
grown_listing() {
  printf 'V1.54\nPASS 1\n** ERROR Line 0401 INCLUDE of output file case.lst\nPASS 2\n'
  for ((i = 1; i <= 400; i++)); do printf '%04x 00            %04d \tNOP\n' $((i - 1)) "$i"; done
  printf '0190               0401 \tINCLUDE\tcase.lst\n'
  printf '** ERROR Line 0401 INCLUDE of output file case.lst\n'
  printf '0190 02           >0402<\tDB\t2\n                        \t  \t^\n'
  printf "\nCONSTANTS\n\nSeg '_CODE'\nBase 0000  Total 0191 bytes\n\n\n- No Undefined Labels\n-   2 Errors\n\n"
}

case $scenario in
  stdout | stderr)
    name=out.txt
    [[ $scenario == stderr ]] && name=err.txt
    printf '\tNOP\n\tINCLUDE\t%s\n\tDB\t2\n' "$name" >case.a80
    run out.txt err.txt case
    expect_rc 4
    expect_file stdout out.txt < <(three_line_console "$name")
    expect_file stderr err.txt </dev/null
    expect_file case.lst case.lst < <(three_line_listing "$name")
    ;;
  grown)
    {
      for ((i = 1; i <= 400; i++)); do printf '\tNOP\n'; done
      printf '\tINCLUDE\tcase.lst\n\tDB\t2\n'
    } >case.a80
    run out.txt err.txt case
    expect_rc 4
    expect_file stderr err.txt </dev/null
    expect_file stdout out.txt < <(grown_console)
    expect_file case.lst case.lst < <(grown_listing)
    ;;
  *) die "unknown scenario: $scenario" ;;
esac

if ((failures > 0)); then
  echo "FAIL safety.console.$scenario: $failures difference(s)"
  exit 1
fi
echo "PASS safety.console.$scenario"
exit 0
