#!/usr/bin/env bash
# Runs the disassembly commands that README.md shows (the ```sh block between
# <!-- d48:begin --> and <!-- d48:end -->) exactly as they are written, in a
# scratch folder that holds examples/demo.a80 as prog.a80, with the zebas
# under test first on PATH. Every byte that d48 shows in prog.d48 (the
# "; address - bytes" note of each line) must be the byte at that address in
# tests/examples/demo.hex, the checked object of the example, and every byte
# of that file must be shown. The HEX records are decoded here, not by d48,
# which misreads lower-case hex digits in them.
#
#   readme.sh <path to zebas> [README]
#
# Exit 0 passed, 1 failed, 77 when d48 is not installed.
set -uo pipefail
export LC_ALL=C

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(cd -- "$here/../.." && pwd)
# shellcheck source=tests/make/readme_block.sh
. "$root/tests/make/readme_block.sh"

fail() {
  echo "d48 readme: $*" >&2
  exit 1
}

[[ $# -ge 1 && $# -le 2 ]] || fail "usage: readme.sh <zebas binary> [README]"
zebas=$(realpath -e -- "$1" 2>/dev/null) || fail "no such binary: $1"
readme=${2:-$root/README.md}
if ! command -v d48 >/dev/null 2>&1; then
  echo "d48 readme: d48 is not installed (apt-get install d52); skipped"
  exit 77
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-d48readme.XXXXXX") || fail "mktemp failed"
trap 'rm -rf -- "$tmp"' EXIT
mkdir -p -- "$tmp/bin" "$tmp/work"
ln -s -- "$zebas" "$tmp/bin/zebas"
readme_block "$readme" d48 sh "$tmp/commands.sh" || fail "no commands to try"
cp -- "$root/examples/demo.a80" "$tmp/work/prog.a80"

(cd -- "$tmp/work" && env -u ZEBAS PATH="$tmp/bin:$PATH" bash -e "$tmp/commands.sh") >"$tmp/run.log" 2>&1 || {
  cat -- "$tmp/run.log" >&2
  fail "the README's commands failed"
}
[[ -f $tmp/work/prog.d48 ]] || {
  cat -- "$tmp/run.log" >&2
  fail "the README's commands made no prog.d48"
}

# Plain awk (mawk) has no strtonum.
hexfn='function hex(s,  i, v) { v = 0; s = tolower(s); for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }'
# One line "address byte" (both lower-case hex) for each byte.
awk "$hexfn"'
  { sub(/\r$/, "") }
  substr($0, 1, 1) != ":" || substr($0, 8, 2) != "00" { next }
  {
    n = hex(substr($0, 2, 2))
    addr = hex(substr($0, 4, 4))
    for (i = 0; i < n; i++)
      printf "%04x %s\n", addr + i, tolower(substr($0, 10 + 2 * i, 2))
  }' "$root/tests/examples/demo.hex" | sort >"$tmp/expected.txt"
# d48 -d lines end like "; 000c - ee 12<TAB>n.".
awk "$hexfn"'
  match($0, /; [0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F] - [0-9a-fA-F][0-9a-fA-F]( [0-9a-fA-F][0-9a-fA-F])*/) {
    note = substr($0, RSTART + 2, RLENGTH - 2)
    addr = hex(substr(note, 1, 4))
    k = split(substr(note, 8), b, " ")
    for (i = 1; i <= k; i++)
      printf "%04x %s\n", addr + i - 1, tolower(b[i])
  }' "$tmp/work/prog.d48" | sort >"$tmp/shown.txt"

[[ -s $tmp/expected.txt ]] || fail "tests/examples/demo.hex holds no data"
# Bytes d48 shows outside the object's data (the image's fill) are not compared.
join -a 1 -e missing -o 0,1.2,2.2 "$tmp/expected.txt" "$tmp/shown.txt" |
  awk '$2 != $3 { print "  " $1 ": " $2 " in demo.hex, " $3 " in prog.d48"; bad = 1 } END { exit bad }' ||
  fail "d48 shows other bytes than the object file"
echo "d48 readme: $(wc -l <"$tmp/expected.txt") bytes of demo.hex shown alike by d48"
