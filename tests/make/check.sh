#!/usr/bin/env bash
# Runs the Makefile recipe that README.md shows (the ```make block between
# <!-- make-recipe:begin --> and <!-- make-recipe:end -->) exactly as it is
# written, on a copy of project/: two sources that INCLUDE one shared file.
# The assembler under test is given on the make command line through the
# recipe's own variable (the one set with "?= zebas"), and the environment
# holds ZEBAS=-w6, flags as a user keeps them there (-w6 changes nothing).
#
#  1. a clean build makes both objects, listings and dependency files with
#     the right bytes, and a second make has nothing to do;
#  2. an error in one source: make fails, that object is deleted and its
#     listing, which shows the error, is kept; mended, it builds again;
#  3. an edit of the INCLUDE file rebuilds both objects;
#  4. with the INCLUDE line and the file removed, make still works (the old
#     dependency files name a file that is gone) and then has nothing to do;
#  5. make clean removes what the builds made.
#
#   check.sh <path to zebas> [README]
#
# Exit 0 passed, 1 failed, 77 when make is not installed.
set -uo pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(cd -- "$here/../.." && pwd)
# shellcheck source=tests/make/readme_block.sh
. "$here/readme_block.sh"

fail() {
  echo "make recipe: $*" >&2
  if [[ -n ${log:-} && -s $log ]]; then
    echo "--- output of the last make (first 40 lines):" >&2
    head -n 40 -- "$log" >&2
  fi
  exit 1
}

[[ $# -ge 1 && $# -le 2 ]] || fail "usage: check.sh <zebas binary> [README]"
zebas=$(realpath -e -- "$1" 2>/dev/null) || fail "no such binary: $1"
readme=${2:-$root/README.md}
if ! command -v make >/dev/null 2>&1; then
  echo "make recipe: make is not installed; skipped"
  exit 77
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-make.XXXXXX") || fail "mktemp failed"
trap 'rm -rf -- "$tmp"' EXIT
proj=$tmp/project
log=
mkdir -p -- "$proj"
readme_block "$readme" make-recipe make "$proj/Makefile" || fail "no recipe to try"
cp -- "$here"/project/* "$proj/"

var=$(sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)[[:blank:]]*?=[[:blank:]]*zebas[[:blank:]]*$/\1/p' "$proj/Makefile" | head -n 1)
[[ -n $var ]] || fail "the recipe sets no variable to zebas (NAME ?= zebas)"
hint=
if [[ $var == ZEBAS ]]; then
  # make hands a variable given on its command line or in its environment
  # on to the environment of the recipe, where the assembler reads ZEBAS as
  # its flags: the program's path becomes flags such as -b and -l.
  hint=" (the recipe's variable ZEBAS is also the assembler's flag variable)"
fi

log=$tmp/make.log
run_make() { # run_make <make arguments...>: status of make, output in $log
  (cd -- "$proj" && env ZEBAS=-w6 make --no-print-directory "$var=$zebas" "$@") >"$log" 2>&1
}
# Every file of the project dated well in the past, so that the edit of a
# step is newer than everything, whatever the clock resolution.
age_all() {
  touch -d @1700000000 -- "$proj"/*
}
# expect_hex <base> <data record>: the object holds that one data record.
expect_hex() {
  [[ -f $proj/$1.hex ]] || fail "$1.hex missing$hint"
  printf '%s\r\n:00000001ff\r\n' "$2" | cmp -s - "$proj/$1.hex" ||
    fail "$1.hex does not hold $2 (it holds: $(tr -d '\r' <"$proj/$1.hex" | tr '\n' ' '))"
}

# 1. Clean build. MOV A,#10 is 23 0a and MOV R0,#10 is b8 0a.
run_make || fail "1: the clean build ended with status $?$hint"
for f in one.hex one.lst one.d two.hex two.lst two.d; do
  [[ -f $proj/$f ]] || fail "1: $f missing after the clean build$hint"
done
expect_hex one :02000000230ad1
expect_hex two :02000000b80a3c
run_make -q || fail "1: a second make would rebuild something"

# 2. An error in one source.
age_all
cp -- "$proj/one.a80" "$tmp/one.a80.good"
printf '\tJMP\tNOWHERE\n' >>"$proj/one.a80"
run_make && fail "2: make ended with status 0 on a source with an error"
[[ -e $proj/one.hex ]] && fail "2: one.hex was kept after the failed run"
[[ -f $proj/one.lst ]] || fail "2: one.lst was deleted"
grep -q "Label 'NOWHERE' : Undefined" "$proj/one.lst" || fail "2: one.lst does not show the error"
grep -q "^one\.a80:0004:ERROR Label 'NOWHERE' : Undefined" "$log" || fail "2: make shows no message in the -a form"
expect_hex two :02000000b80a3c
cp -- "$tmp/one.a80.good" "$proj/one.a80"
run_make || fail "2: the mended source does not build (status $?)"
expect_hex one :02000000230ad1

# 3. The shared INCLUDE file changes: LIMIT 20 makes 23 14 and b8 14.
age_all
printf '; Shared by one.a80 and two.a80.\nLIMIT\tEQU\t20\n' >"$proj/common.inc"
run_make || fail "3: make after the edit of common.inc ended with status $?"
expect_hex one :020000002314c7
expect_hex two :02000000b81432

# 4. The INCLUDE line and its file removed; LIMIT 30 makes 23 1e and b8 1e.
age_all
for s in one two; do
  sed -i 's/^\tINCLUDE\tcommon\.inc$/LIMIT\tEQU\t30/' "$proj/$s.a80"
  grep -q INCLUDE "$proj/$s.a80" && fail "4: the INCLUDE line of $s.a80 is still there"
done
rm -- "$proj/common.inc"
run_make || fail "4: make without the INCLUDE file ended with status $?"
expect_hex one :02000000231ebd
expect_hex two :02000000b81e28
run_make -q || fail "4: a second make would rebuild something (a dependency file still names common.inc?)"

# 5. make clean.
run_make clean || fail "5: make clean ended with status $?"
left=$(cd -- "$proj" && ls -- *.hex *.lst *.d 2>/dev/null)
[[ -z $left ]] || fail "5: make clean left $left"

echo "make recipe: clean build, failing edit, INCLUDE edit and removal all work"
