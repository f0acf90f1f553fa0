#!/usr/bin/env bash
# Shows that the dependency check catches what it is there for: on a scratch
# copy of the program's folders and ARCHITECTURE.md it seeds one fault at a
# time and expects check.sh to fail and name it, and expects it to pass on
# the untouched copy and on additions that are no dependencies at all.
#
#   seeded.sh [<repository root>]
#
# Seeded, each on a fresh copy:
#   - a forbidden include, once in every spelling the check must read
#     (#  include "../x/h.h", # include <x/h.h>, #include"x/h.h", a tab);
#   - a header outside the single header a row allows;
#   - a folder of sources without a row;
#   - a cycle: the table amended to allow a pair of folders both ways, and
#     an include each way (both the table and the includes must be named).
# Exit status 0 when the check behaved every time, 1 otherwise.
set -uo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
check=$here/check.sh
root=${1:-$(cd "$here/../.." && pwd)}
root=$(cd "$root" && pwd) || exit 1

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-deps.XXXXXX") || exit 1
trap 'rm -rf -- "$tmp"' EXIT

mapfile -t folders < <(bash "$check" --folders "$root")
if ((${#folders[@]} < 2)); then
  echo "seeded.sh: the check found fewer than two folders of sources in $root: ${folders[*]}"
  exit 1
fi
pristine=$tmp/pristine
mkdir -p "$pristine"
for f in "${folders[@]}"; do cp -a -- "$root/$f" "$pristine/"; done
cp -- "$root/ARCHITECTURE.md" "$pristine/"

work=$tmp/work
fresh() {
  rm -rf -- "$work"
  cp -a -- "$pristine" "$work"
}
out=$tmp/out
runcheck() { # the check on the work copy: its output in $out, status in $rc
  bash "$check" "$work" >"$out" 2>&1
  rc=$?
}

failures=0
ok() { echo "ok: $*"; }
bad() {
  echo "FAILED: $*"
  sed 's/^/    /' "$out" | head -n 40
  failures=$((failures + 1))
}
expect_pass() { # expect_pass <what>
  runcheck
  if [[ $rc == 0 ]]; then ok "$1: passes"; else bad "$1: the check should pass (status $rc)"; fi
}
expect_fail() { # expect_fail <what> <text>...: every text on one line of the output
  local what=$1
  shift
  runcheck
  if [[ $rc == 0 ]]; then
    bad "$what: the check passed"
  elif ! awk -v n=$# 'BEGIN { for (i = 1; i <= n; i++) t[i] = ARGV[i]; ARGC = 1 }
      { all = 1; for (i = 1; i <= n; i++) if (!index($0, t[i])) all = 0; if (all) found = 1 }
      END { exit !found }' "$@" <"$out"; then
    bad "$what: the check failed without naming it (no line with: $*)"
  else
    ok "$what: caught"
  fi
}

# row_cell <table file> <folder>: the second cell of the folder's row in the
# dependency table (between the markers); allow <folder> <token> adds
# `token` to what the row of the work copy names.
row_cell() {
  sed -n '/<!-- deps:begin -->/,/<!-- deps:end -->/p' "$1" |
    awk -F'|' -v f="\`$2/\`" '{ c = $2; gsub(/[ \t]/, "", c) } c == f { print $3; exit }'
}
allow() {
  awk -v f="\`$1/\`" -v tok="\`$2\`" '
    /<!-- deps:begin -->/ { inside = 1 }
    /<!-- deps:end -->/ { inside = 0 }
    inside && /^\|/ {
      n = split($0, cell, "|")
      c = cell[2]; gsub(/[ \t]/, "", c)
      if (c == f) {
        d = cell[3]; sub(/^[ \t]+/, "", d); sub(/[ \t]+$/, "", d)
        d = (d == "nothing") ? tok : d ", " tok
        $0 = "|" cell[2] "| " d " |"
      }
    }
    { print }' "$work/ARCHITECTURE.md" >"$tmp/arch" && mv -- "$tmp/arch" "$work/ARCHITECTURE.md"
}
add_row() { # add_row <folder>: a row that allows nothing, at the end of the table
  awk -v row="| \`$1/\` | nothing |" '/<!-- deps:end -->/ { print row } { print }' \
    "$work/ARCHITECTURE.md" >"$tmp/arch" && mv -- "$tmp/arch" "$work/ARCHITECTURE.md"
}
seed() { # seed <file in work> <line>: appends the line; its number in $seeded_line
  printf '%s\n' "$2" >>"$work/$1"
  seeded_line=$(wc -l <"$work/$1")
}
first_file() { # first_file <folder> <pattern>: the first such file, relative to work
  (cd "$pristine" && find "$1" -type f -name "$2" | sort | head -n 1)
}
updir() { # updir <file>: the ../ that climb from its folder to the root
  local rel=$1 up=
  while [[ $rel == */* ]]; do
    rel=${rel#*/}
    up+=../
  done
  printf '%s' "$up"
}

# --- The untouched copy --------------------------------------------------------
fresh
expect_pass "the untouched copy"

# --- A forbidden pair: folder A whose row allows nothing of folder B ---------
pair_a='' pair_b=''
for a in "${folders[@]}"; do
  cell=$(row_cell "$pristine/ARCHITECTURE.md" "$a")
  for b in "${folders[@]}"; do
    [[ $b == "$a" ]] && continue
    [[ $cell == *"\`$b/"* ]] && continue
    [[ -n $(first_file "$b" '*.h') ]] || continue
    [[ -n $(first_file "$a" '*.cpp') && -n $(first_file "$a" '*.h') ]] || continue
    pair_a=$a pair_b=$b
    break 2
  done
done
if [[ -z $pair_a ]]; then
  echo "FAILED: no pair of folders where one may not include the other: nothing to seed"
  exit 1
fi
a=$pair_a b=$pair_b
acpp=$(first_file "$a" '*.cpp')
ah=$(first_file "$a" '*.h')
bh=$(first_file "$b" '*.h')
echo "seeding includes of $bh into $a/, whose row allows nothing of $b/"

spellings=(
  "$acpp|#  include \"$(updir "$acpp")$bh\""
  "$ah|# include <$bh>"
  "$acpp|  #include\"$bh\""
  "$ah|#"$'\t'"include \"$bh\""
)
for s in "${spellings[@]}"; do
  file=${s%%|*} text=${s#*|}
  fresh
  seed "$file" "$text"
  expect_fail "forbidden include '$text' in $file" "$file:$seeded_line: includes " "$bh" "which $a/ may not depend on"
done

# --- Lines that are no dependency ---------------------------------------------
fresh
seed "$acpp" "// #include \"$bh\""
seed "$acpp" "#include \"$(updir "$acpp")$ah\""
seed "$acpp" "#include <vector>"
mkdir -p "$work/bench" "$work/build-seeded" "$work/.hidden"
printf '#include "%s"\n' "$bh" "$ah" >"$work/bench/seeded.cpp"
printf '#include "%s"\n' "$bh" >"$work/build-seeded/seeded.h"
: >"$work/build-seeded/CMakeCache.txt"
printf '#include "%s"\n' "$bh" >"$work/.hidden/seeded.h"
expect_pass "a comment, an include of the own folder through .., a system header, bench/, a build folder and a hidden folder"

# --- A row that allows one header of a folder ---------------------------------
fresh
mkdir -p "$work/seeded"
printf '#pragma once\n' >"$work/seeded/one.h"
printf '#pragma once\n' >"$work/seeded/two.h"
add_row seeded
allow "$a" seeded/one.h
seed "$acpp" '#include "seeded/one.h"'
expect_pass "an include of the one header a row allows ($a/ may include seeded/one.h)"
seed "$acpp" '#include "seeded/two.h"'
expect_fail "another header of that folder" "$acpp:$seeded_line: includes seeded/two.h, which $a/ may not depend on"

# --- A folder without a row -----------------------------------------------------
fresh
mkdir -p "$work/extra"
printf '#pragma once\n' >"$work/extra/extra.h"
expect_fail "a folder of sources without a row" "no row for extra/"

# --- A cycle: A and B allowed both ways, and an include each way ---------------
fresh
allow "$a" "$b/"
allow "$b" "$a/"
bcpp=$(first_file "$b" '*.cpp')
[[ -n $bcpp ]] || bcpp=$(first_file "$b" '*.h')
seed "$acpp" "#include \"$bh\""
seed "$bcpp" "#include \"$ah\""
first=$a second=$b
[[ $b < $a ]] && first=$b second=$a
expect_fail "a cycle in the table ($a/ and $b/ allowed both ways)" "cycle in the table: $first/ -> $second/ -> $first/"
expect_fail "a cycle in the includes ($acpp and $bcpp)" "cycle in the includes: $first/ -> $second/ -> $first/"

if ((failures > 0)); then
  echo "seeded.sh: $failures seeded check(s) went wrong"
  exit 1
fi
echo "seeded.sh: every seeded fault was caught and the untouched copy passes"
exit 0
