#!/usr/bin/env bash
# The help text pauses for a key only at a terminal: read by a pager or a
# script, with standard input a pipe that never delivers a key, it must run
# through to its end at once.
#
#   no_pause.sh <zebas binary>
set -u
zebas=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkfifo "$scratch/keys"
# Held open for reading and writing, the FIFO never reaches its end: a read
# from it would wait for ever (the timeout only stops a broken build).
exec 3<>"$scratch/keys"
timeout 20 "$zebas" -h <"$scratch/keys" >"$scratch/out" 2>&1
rc=$?
exec 3>&-
if [ "$rc" -ne 0 ]; then
  echo "zebas -h with a silent pipe as standard input ended with status $rc (124: it waited for a key)"
  exit 1
fi
lines=$(wc -l <"$scratch/out")
if [ "$lines" -ne 31 ]; then
  echo "expected the 31 help lines, got $lines:"
  cat "$scratch/out"
  exit 1
fi
echo "help text ran through without a pause"
