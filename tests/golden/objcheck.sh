#!/usr/bin/env bash
# Reads an Intel HEX or S-record file back with the srecord tools and
# compares its data with the binary image the assembler made of the same
# source (-b):
#
#   objcheck.sh <object file> <intel|motorola> <binary image>
#
# srec_info checks the syntax and every checksum; the end record must be the
# last line and the only one; the data, where the object file has data, must
# be the image's bytes at the same addresses (the later of two records for
# one address wins, as in the image), the image must end at the highest
# address with data, and every other image byte must be one fill value. A
# label block (debug mode) heads both files and is compared and stripped
# first. Exit status 0 when all holds, 1 otherwise; 77 when srec_cat or
# srec_info is missing.
set -uo pipefail
command -v srec_cat >/dev/null && command -v srec_info >/dev/null || exit 77
obj=$1 format=$2 image=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-objcheck.XXXXXX") || exit 1
trap 'rm -rf -- "$tmp"' EXIT
fail() {
  echo "objcheck: $(basename -- "$obj"): $*"
  exit 1
}

case $format in
  intel) endrec=':00000001ff' first=':' ;;
  motorola) endrec='S9030000FC' first='S' ;;
  *) fail "unknown format $format" ;;
esac

# The label block ends with the line " $"; the records follow it.
block=0
if [[ $(head -c 1 -- "$obj") != "$first" ]]; then
  n=$(grep -n -a -m 1 -x $' \\$\r' -- "$obj" | cut -d: -f1)
  [[ -n $n ]] || fail "neither a record nor a label block at the start"
  block=$(head -n "$n" -- "$obj" | wc -c)
  cmp -s -n "$block" -- "$obj" "$image" || fail "the label block differs from the binary image's"
fi
tail -c +$((block + 1)) -- "$obj" >"$tmp/records"
tail -c +$((block + 1)) -- "$image" >"$tmp/image"

# Object output switched off: the label block alone, in both files.
if [[ ! -s $tmp/records ]]; then
  [[ ! -s $tmp/image ]] || fail "no records, but a binary image"
  exit 0
fi
[[ $(tail -n 1 "$tmp/records") == "$endrec"$'\r' ]] || fail "the end record is not the last line"
[[ $(grep -c -a -x "$endrec"$'\r' "$tmp/records") == 1 ]] || fail "more than one end record"
# No code: the end record alone (srec_info refuses a file without data),
# and an image of one fill byte.
if [[ $(wc -l <"$tmp/records") == 1 ]]; then
  [[ $(wc -c <"$tmp/image") == 1 ]] || fail "no data, but an image of $(wc -c <"$tmp/image") bytes"
  exit 0
fi
srec_info "$tmp/records" "-$format" >"$tmp/info" 2>&1 || fail "srec_info: $(cat "$tmp/info")"

# Data that runs across the top of the address space wraps to 0000 in the
# image; the srecord tools see addresses above FFFF there, so such a file is
# only checked for its records.
if grep -q -E '[0-9A-F]+ - 0*1[0-9A-F]{4}$' "$tmp/info"; then exit 0; fi
# The data as two images filled with 00 and FF: where they agree there is data.
for fill in 00 FF; do
  srec_cat -multiple "$tmp/records" "-$format" -fill "0x$fill" 0 0x10000 -o "$tmp/fill$fill" -binary \
    2>"$tmp/err" || fail "srec_cat: $(cat "$tmp/err")"
done
paste <(od -An -v -tu1 -w1 "$tmp/fill00") <(od -An -v -tu1 -w1 "$tmp/fillFF") \
  <(od -An -v -tu1 -w1 "$tmp/image") | awk -v size="$(wc -c <"$tmp/image")" '
  { a = $1 + 0; b = $2 + 0; i = NR - 1 }
  a == b { top = i; if (i >= size) { printf "data at %04x beyond the image\n", i; bad = 1; exit }
           if ($3 + 0 != a) { printf "at %04x: object %02x, image %02x\n", i, a, $3; bad = 1; exit }
           next }
  i < size { if (fill == "") fill = $3; else if ($3 != fill) { printf "image gap at %04x holds %02x, not %02x\n", i, $3, fill; bad = 1; exit } }
  END { if (bad) exit 1
        if (top == "") top = 0
        if (size != top + 1) { printf "image of %d bytes, data end at %04x\n", size, top; exit 1 } }' ||
  fail "data differ from the binary image"
exit 0
