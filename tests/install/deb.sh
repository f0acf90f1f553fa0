#!/usr/bin/env bash
# Builds the Debian package of the build folder into a scratch folder (as
# `make deb` does, without touching the build folder) and checks it:
# - the manual page and the changelog gzip'ed without name or date in the
#   header (gzip -9n) and equal to doc/zebas.1 and packaging/changelog; the
#   copyright file plain; no uncompressed manual page beside them;
# - the program from the unpacked package, called through usr/bin/zebas,
#   assembles examples/demo.a80 to its checked bytes;
# - lintian finds no error and no warning (it judges permissions, the
#   control fields, the changelog and the copyright file's place).
#
#   deb.sh <build folder> <source folder>
#
# Exit 0 passed, 1 failed, 77 when lintian, cpack or dpkg-deb is missing.
set -uo pipefail
build=$1 src=$2
fail() {
  echo "deb check: $*"
  exit 1
}
for tool in lintian cpack dpkg-deb; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "deb check: $tool is not installed; skipped (apt-get install lintian)"
    exit 77
  fi
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-deb.XXXXXX") || exit 2
trap 'rm -rf -- "$tmp"' EXIT

cpack -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack failed"; }
debs=("$tmp"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { cat "$tmp/cpack.log"; fail "cpack made no single .deb"; }
deb=${debs[0]}

dpkg-deb -x "$deb" "$tmp/root" || fail "dpkg-deb -x failed"
r=$tmp/root/usr
[[ -e $r/share/man/man1/zebas.1 ]] && fail "the manual page is also there uncompressed"
# A gzip header holds flags at byte 3 (8 = the original name follows) and
# the date at bytes 4 to 7; -n leaves both out.
for pair in share/man/man1/zebas.1.gz:doc/zebas.1 share/doc/zebas/changelog.gz:packaging/changelog; do
  gz=${pair%%:*} orig=${pair#*:}
  [[ -f $r/$gz ]] || fail "$gz missing"
  header=$(od -An -tx1 -N8 "$r/$gz" | tr -d ' \n')
  [[ $header == 1f8b0800000000* ]] || fail "$gz has a name or date in its gzip header ($header)"
  gzip -dc "$r/$gz" | cmp -s - "$src/$orig" || fail "$gz is not $orig"
done
cmp -s "$r/share/doc/zebas/copyright" "$src/packaging/copyright" || fail "share/doc/zebas/copyright is not packaging/copyright"

mkdir -p "$tmp/work"
cp "$src/examples/demo.a80" "$tmp/work/"
(cd "$tmp/work" && env -u ZEBAS "$r/bin/zebas" demo >/dev/null 2>&1) || fail "the packaged program failed on demo.a80"
cmp -s "$src/tests/examples/demo.hex" "$tmp/work/demo.hex" || fail "the packaged program made other bytes of demo.a80"

# Tags of visibility info (the spelling of the help text, which is the
# program's own, and the hardening of a build without dpkg-buildflags) are
# not shown by default and do not count. lintian warns on standard error
# when run as root; that is no finding.
lintian "$deb" >"$tmp/lintian.out" 2>"$tmp/lintian.err"
rc=$?
grep -v 'running with root privileges' "$tmp/lintian.err" >&2
cat "$tmp/lintian.out"
if grep -q '^[EW]: ' "$tmp/lintian.out" || [[ $rc -ne 0 ]]; then
  fail "lintian reports errors or warnings (status $rc)"
fi
echo "deb check: $(basename "$deb") is lintian clean"
