#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree: the program
# and zebas.defs together in libexec/zebas/, bin/zebas a relative link to it,
# the manual page (uncompressed) and the Vim files; then the installed
# program, called through the link from another working folder, assembles
# the examples to their checked bytes, and the manual page renders.
#
#   check.sh <build folder> <source folder>
set -uo pipefail
build=$1 src=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-install.XXXXXX") || exit 2
trap 'rm -rf -- "$tmp"' EXIT
fail() {
  echo "install check: $*"
  exit 1
}
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "cmake --install failed"; }
p=$tmp/prefix
for f in libexec/zebas/zebas libexec/zebas/zebas.defs share/man/man1/zebas.1 \
  share/vim/vimfiles/syntax/a80.vim share/vim/vimfiles/ftdetect/a80.vim \
  share/vim/vimfiles/ftplugin/a80.vim share/vim/vimfiles/compiler/zebas.vim; do
  [[ -f $p/$f ]] || fail "$f missing"
done
# The compressed manual page, copyright and changelog belong to the Debian
# package only; here they would make a second manual page.
for f in share/man/man1/zebas.1.gz share/doc/zebas; do
  [[ -e $p/$f ]] && fail "$f installed outside the Debian package"
done
[[ -L $p/bin/zebas ]] || fail "bin/zebas is not a symbolic link"
[[ $(readlink "$p/bin/zebas") == ../libexec/zebas/zebas ]] || fail "bin/zebas points to $(readlink "$p/bin/zebas")"
# The tree is relocatable: moved elsewhere it still works.
mv "$p" "$tmp/moved"
p=$tmp/moved
mkdir -p "$tmp/work"
cp -a "$src/examples/." "$tmp/work/"
cd "$tmp/work" || exit 2
for hex in "$src"/tests/examples/*.hex; do
  name=$(basename "$hex" .hex)
  env -u ZEBAS "$p/bin/zebas" "$name" >/dev/null 2>&1 || fail "$name: exit status $?"
  cmp -s "$hex" "$name.hex" || fail "$name.hex differs from the checked bytes"
done
if command -v man >/dev/null; then
  man -l "$p/share/man/man1/zebas.1" 2>/dev/null | grep -q 'ZEBAS' || fail "man -l shows no page"
elif command -v mandoc >/dev/null; then
  mandoc "$p/share/man/man1/zebas.1" | grep -q 'ZEBAS' || fail "mandoc shows no page"
fi
echo "installed tree works"
