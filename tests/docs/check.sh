#!/usr/bin/env bash
# Checks of the documentation files, one per argument:
#
#   bash tests/docs/check.sh syntax   the committed Vim syntax file is what
#                                     editor/gen-vim-syntax.sh makes from
#                                     data/zebas.defs
#   bash tests/docs/check.sh vim      Vim loads the syntax file for a .a80
#                                     file without an error
#   bash tests/docs/check.sh man      doc/zebas.1 is clean for mandoc's lint
#
# Exit 0 passed, 1 failed, 77 when the tool the check needs is not installed
# (ctest: skipped).
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

check_syntax() {
  if ! sh "$root/editor/gen-vim-syntax.sh" "$root/data/zebas.defs" >"$scratch/a80.vim"; then
    echo "the generator failed" >&2
    return 1
  fi
  if ! cmp -s "$scratch/a80.vim" "$root/editor/vim/syntax/a80.vim"; then
    echo "editor/vim/syntax/a80.vim is out of date; regenerate it with" >&2
    echo "  sh editor/gen-vim-syntax.sh data/zebas.defs > editor/vim/syntax/a80.vim" >&2
    diff -u "$root/editor/vim/syntax/a80.vim" "$scratch/a80.vim" >&2
    return 1
  fi
}

check_vim() {
  command -v vim >/dev/null || return 77
  # Without +syntax (vim-tiny) there is nothing to check.
  vim -u NONE -N -Es -c 'if has("syntax") | qa! | else | cquit | endif' </dev/null || return 77
  # Detection by the ftdetect file, then the syntax file itself: any error
  # makes Vim in silent Ex mode exit with status 1.
  cp "$root/examples/demo.a80" "$scratch/demo.a80"
  if ! vim -u NONE -N -Es -i NONE \
      -c "set rtp^=$root/editor/vim" -c 'filetype on' -c 'syntax on' \
      -c "edit $scratch/demo.a80" \
      -c 'if &filetype !=# "a80" || get(b:, "current_syntax", "") !=# "a80" | cquit | endif' \
      -c 'qa!' </dev/null; then
    echo "Vim did not load the a80 syntax for examples/demo.a80 cleanly" >&2
    return 1
  fi
}

check_man() {
  command -v mandoc >/dev/null || return 77
  local out
  out=$(mandoc -T lint "$root/doc/zebas.1" 2>&1)
  if [ -n "$out" ]; then
    printf '%s\n' "$out" >&2
    return 1
  fi
}

case ${1:-} in
  syntax) check_syntax ;;
  vim) check_vim ;;
  man) check_man ;;
  *)
    echo "usage: bash tests/docs/check.sh syntax|vim|man" >&2
    exit 2
    ;;
esac
