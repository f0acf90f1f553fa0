#!/usr/bin/env bash
# The Vim files beside the syntax file, loaded by a real Vim:
# - the ftplugin, through file type detection of a .a80 file: the comment
#   leader ';' in 'comments' and 'commentstring', undone by b:undo_ftplugin;
# - the compiler plugin: `:compiler zebas`, then `:make` runs the assembler
#   under test (found on PATH as zebas, as a user has it) on fixture/prog.a80,
#   whose errors stand in the main file and in an INCLUDE file, and on a copy
#   of fixture/blank.a80 in a folder whose name holds a blank. Each message
#   line of -a must become one quickfix entry with the file, line and text the
#   assembler printed, and nothing else of the console output may, except
#   the failure to open a missing source, kept as a text entry.
# The entries expected are in expected.txt, written from the fixture sources.
#
#   check.sh <path to zebas>
#
# Exit 0 passed, 1 failed, 77 when vim (with quickfix) is not installed.
set -uo pipefail

fail() {
  echo "editor check: $*" >&2
  exit 1
}

[[ $# -eq 1 ]] || fail "usage: check.sh <zebas binary>"
zebas=$(realpath -e -- "$1" 2>/dev/null) || fail "no such binary: $1"

if ! command -v vim >/dev/null 2>&1; then
  echo "editor check: vim is not installed; skipped"
  exit 77
fi
if ! vim -u NONE -N -Es -c 'if has("quickfix") && has("autocmd") | qa! | else | cquit | endif' </dev/null; then
  echo "editor check: this vim has no quickfix support; skipped"
  exit 77
fi

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(cd -- "$here/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-editor.XXXXXX") || fail "mktemp failed"
trap 'rm -rf -- "$tmp"' EXIT

mkdir -p -- "$tmp/bin" "$tmp/work/sub dir"
ln -s -- "$zebas" "$tmp/bin/zebas"
cp -- "$here/fixture/prog.a80" "$here/fixture/part.inc" "$tmp/work/"
cp -- "$here/fixture/blank.a80" "$tmp/work/sub dir/"

(cd -- "$tmp/work" &&
  env -u ZEBAS PATH="$tmp/bin:$PATH" EDITOR_VIMFILES="$root/editor/vim" EDITOR_OUT="$tmp/actual.txt" \
    vim -u NONE -N -Es -i NONE -S "$here/quickfix.vim" </dev/null >"$tmp/vim.out" 2>&1)
rc=$?
if [[ $rc -ne 0 || ! -f $tmp/actual.txt ]]; then
  cat -- "$tmp/vim.out" >&2
  fail "vim ended with status $rc before writing its report"
fi
diff -u --label expected.txt --label "what Vim made of it" "$here/expected.txt" "$tmp/actual.txt" ||
  fail "the Vim files do not behave as expected"
# Both runs really assembled (the listing shows the assembler ran).
[[ -f $tmp/work/prog.lst && -f "$tmp/work/sub dir/blank.lst" ]] || fail "make did not run the assembler"
echo "editor check: ftplugin and compiler plugin work"
