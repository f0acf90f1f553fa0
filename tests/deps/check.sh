#!/usr/bin/env bash
# Checks the #include lines of the program's sources against the dependency
# table of ARCHITECTURE.md (the rows between the deps:begin and deps:end
# markers): a file of folder F may include, from other folders of the
# program, only the folders and headers its row names.
#
#   check.sh [<repository root>]
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2
table=ARCHITECTURE.md
folders=(driver symbols scan instr directives macros listing object)

# allowed[F] = " folder/ folder/header.h ..." from the table.
declare -A allowed=()
while IFS='|' read -r _ folder deps _; do
  folder=$(sed -E 's/[` ]//g; s#/$##' <<<"$folder")
  [[ -n $folder ]] || continue
  allowed[$folder]=" $(grep -oE '`[a-z]+/[a-z_.]*`' <<<"$deps" | tr -d '`' | tr '\n' ' ')"
done < <(sed -n '/<!-- deps:begin -->/,/<!-- deps:end -->/p' "$table" | grep -E '^\| *`[a-z]+/`')

status=0
for f in "${folders[@]}"; do
  [[ -n ${allowed[$f]+set} ]] || { echo "$table: no row for $f/"; status=1; continue; }
done
for f in "${folders[@]}"; do
  for file in "$f"/*.cpp "$f"/*.h; do
    [[ -e $file ]] || continue
    while IFS= read -r inc; do
      dir=${inc%%/*}
      [[ $dir == "$f" ]] && continue
      [[ " ${folders[*]} " == *" $dir "* ]] || continue
      if [[ ${allowed[$f]:-} != *" $dir/ "* && ${allowed[$f]:-} != *" $inc "* ]]; then
        echo "$file: includes $inc, which $f/ may not depend on"
        status=1
      fi
    done < <(sed -nE 's/^#include "([^"]+)".*/\1/p' "$file")
  done
done
((status == 0)) && echo "includes follow the dependency table"
exit $status
