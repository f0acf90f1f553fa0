#!/usr/bin/env bash
# Cross-checks the shipped instruction set against an independent disassembler.
#
#   check.sh <path to zebas>
#
# What it proves: the two sources tests/golden/instruction_set_8048/case.a80 and
# tests/golden/instruction_set_8041/case.a80 hold every instruction form of their
# family once. Each is assembled by the real binary with the zebas.defs beside it;
# the Intel HEX file is turned into a binary image by srec_cat (which also rejects
# a bad record checksum) and disassembled by d48 (with -1 for the 8041 family).
# The disassembly, reduced to address, code bytes, mnemonic and operands, must
# equal expected_<family>.txt, which was written from the verified opcode table and
# not from this program's output. So every pattern of zebas.defs is reached by its
# ordinary source spelling, yields the right opcode and length, and the operand
# encoding (immediate byte, long jump and call address bits, DJNZ register, page
# jumps) agrees with a second tool byte for byte.
#
# Exit status: 0 all equal; 1 a mismatch or a failed step (a diff is printed);
# 77 d48 or srec_cat is not installed (the check cannot run, it is skipped).

set -uo pipefail

die() {
  echo "d48 check: $*" >&2
  exit 1
}

[[ $# -eq 1 ]] || die "usage: check.sh <zebas binary>"
zebas=$(realpath -e -- "$1" 2>/dev/null) || die "no such binary: $1"
[[ -x $zebas ]] || die "not executable: $zebas"

for tool in d48 srec_cat; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "d48 check: $tool is not installed; skipped"
    exit 77
  fi
done

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(cd -- "$here/../.." && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-d48.XXXXXX") || die "mktemp failed"
trap 'rm -rf -- "$tmp"' EXIT

# d48 -d lines look like
#   X007d:<TAB>djnz<TAB>r0,X007d<TAB><TAB>; 007d - e8 7d<TAB>.}
# Keep address, bytes, mnemonic and operands; drop its labels (Xhhhh: and the
# generated equates), header comments and org/end lines. Its own number style
# is made canonical: Xhhhh becomes hhhhh, #0aah becomes #aah.
normalise() {
  awk '
    {
      line = tolower($0)
      semi = index(line, ";")
      if (semi == 0) next
      code = substr(line, 1, semi - 1)
      note = substr(line, semi + 1)
      if (match(note, /^ [0-9a-f][0-9a-f][0-9a-f][0-9a-f] - /) == 0) next
      addr = substr(note, 2, 4)
      rest = substr(note, 9)
      sub(/\t.*/, "", rest)
      bytes = rest
      sub(/ +$/, "", bytes)
      sub(/^[a-z0-9_]+:/, "", code)
      gsub(/^[ \t]+|[ \t]+$/, "", code)
      mnem = code
      ops = ""
      if (match(code, /[ \t]+/)) {
        mnem = substr(code, 1, RSTART - 1)
        ops = substr(code, RSTART + RLENGTH)
      }
      gsub(/[ \t]/, "", ops)
      while (match(ops, /x[0-9a-f][0-9a-f][0-9a-f][0-9a-f]/))
        ops = substr(ops, 1, RSTART - 1) substr(ops, RSTART + 1, 4) "h" substr(ops, RSTART + RLENGTH)
      if (match(ops, /#0[0-9a-f][0-9a-f]h/))
        ops = substr(ops, 1, RSTART) substr(ops, RSTART + 2)
      line = sprintf("%s  %-5s  %-6s %s", addr, bytes, mnem, ops)
      sub(/ +$/, "", line)
      print line
    }'
}

status=0
for family in 8048 8041; do
  casedir=$root/tests/golden/instruction_set_$family
  expected=$here/expected_$family.txt
  work=$tmp/$family
  mkdir -p -- "$work"
  cp -- "$casedir/case.a80" "$work/" || die "cannot copy $casedir/case.a80"

  (cd -- "$work" && "$zebas" case </dev/null >zebas.out 2>&1)
  rc=$?
  if [[ $rc -ne 0 ]]; then
    echo "d48 check $family: zebas exited with $rc"
    cat -- "$work/zebas.out"
    status=1
    continue
  fi

  if ! (cd -- "$work" && srec_cat case.hex -Intel -o case.bin -Binary) >"$work/srec.out" 2>&1; then
    echo "d48 check $family: srec_cat rejected case.hex"
    cat -- "$work/srec.out"
    status=1
    continue
  fi

  d48opts=(-d -b)
  [[ $family == 8041 ]] && d48opts=(-1 -d -b)
  if ! (cd -- "$work" && d48 "${d48opts[@]}" case.bin) >"$work/d48.out" 2>&1 || [[ ! -f $work/case.d48 ]]; then
    echo "d48 check $family: d48 failed"
    cat -- "$work/d48.out"
    status=1
    continue
  fi

  normalise <"$work/case.d48" >"$work/actual.txt"
  grep -v '^#' -- "$expected" >"$work/expected.txt"
  if diff -u --label "expected_$family.txt" --label "d48 of zebas output ($family)" \
      "$work/expected.txt" "$work/actual.txt"; then
    echo "d48 check $family: $(wc -l <"$work/expected.txt") instructions match"
  else
    status=1
  fi
done

exit $status
