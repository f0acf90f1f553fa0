#!/usr/bin/env bash
# Assembles one program of examples/ in a scratch copy of that folder (its
# INCLUDE names are relative to it) and compares the object file with the
# hand-checked bytes in tests/examples/<name>.hex; the run must be clean.
#
#   run.sh <zebas binary> <name>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath -e -- "$1") || exit 2
name=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-example.XXXXXX") || exit 2
trap 'rm -rf -- "$tmp"' EXIT
cp -a "$here/../../examples/." "$tmp/"
cd "$tmp" || exit 2
env -u ZEBAS "$binary" "$name" >console.txt 2>&1
rc=$?
status=0
if [[ $rc != 0 ]]; then
  echo "exit status $rc, expected 0:"
  cat console.txt
  status=1
fi
if ! cmp -s "$here/$name.hex" "$name.hex"; then
  echo "$name.hex differs from the checked bytes:"
  diff -u "$here/$name.hex" "$name.hex" | cat -A | head -40
  status=1
fi
((status == 0)) && echo "PASS $name"
exit $status
