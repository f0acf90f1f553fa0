#!/usr/bin/env bash
# Writes the fuzz target's seed inputs into a folder: one input for every
# golden case (and variant) and every example program, in the target's
# input form (the flags, a line feed, the source, a NUL byte and the text of
# an included file when the case has one).
#
#   seeds.sh <output folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
mkdir -p "$out"
n=0
emit() { # emit <flags> <source file> [<included file>]
  n=$((n + 1))
  {
    printf '%s\n' "$1"
    cat -- "$2"
    if [[ -n ${3:-} ]]; then
      printf '\0'
      cat -- "$3"
    fi
  } >"$out/seed-$n"
}
flagsof() { # the words of an args file that are flags
  [[ -f $1 ]] || return 0
  grep -E '^[-/]' "$1" | tr '\n' ' ' || true
}
for case in "$root"/tests/golden/*/; do
  src=$case/case.a80
  [[ -f $src ]] || continue
  inc=$(find "$case" -maxdepth 1 -type f \( -name '*.inc' -o -name '*.INC' \) | head -n 1)
  emit "$(flagsof "$case/args")" "$src" "$inc"
  for v in "$case"/variants/*/; do
    [[ -d $v ]] || continue
    vsrc=$src
    [[ -f $v/case.a80 ]] && vsrc=$v/case.a80
    emit "$(flagsof "$v/args")" "$vsrc" "$inc"
  done
done
for ex in "$root"/examples/*.a80; do
  inc=$(find "$root/examples" -maxdepth 1 -name '*.inc' | head -n 1)
  emit "" "$ex" "$inc"
done
echo "$n seed inputs in $out"
