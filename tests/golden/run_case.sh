#!/usr/bin/env bash
# Runs one golden case through the real assembler and compares what it leaves
# behind with the case's expect/ folder. The format is described in README.md
# beside this script.
#
#   run_case.sh <path to zebas> <case folder> [<variant>]
#
# A variant is one run of a case with variants/<variant>/: its files (args,
# env, ...) are laid over the case's inputs and its expect/ is compared.
# Exit status 0 when everything matches, 1 otherwise.
# ZEBAS_GOLDEN_UPDATE=1 rewrites expect/ from the actual run instead of
# comparing; ZEBAS_GOLDEN_KEEP=1 keeps the scratch folder for inspection.

set -uo pipefail

readonly DIFF_CAP=200
readonly RUN_TIMEOUT=60
readonly DATE_PLACEHOLDER='DDD MMM dd hh:mm:ss yyyy'
# The page-header date is the 24-character C time format, day padded with a blank.
readonly DATE_RE='(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}'

die() {
  echo "run_case: $*" >&2
  exit 1
}

[[ $# -eq 2 || $# -eq 3 ]] || die "usage: run_case.sh <zebas binary> <case folder> [<variant>]"

binary=$(realpath -e -- "$1" 2>/dev/null) || die "no such binary: $1"
[[ -x $binary ]] || die "not executable: $binary"
casedir=$(realpath -e -- "$2" 2>/dev/null) || die "no such case folder: $2"
[[ -d $casedir ]] || die "not a folder: $casedir"
casename=$(basename -- "$casedir")
variant=${3:-}
expect=$casedir/expect
if [[ -n $variant ]]; then
  vardir=$casedir/variants/$variant
  [[ -d $vardir ]] || die "$casename: no variant $variant"
  casename=$casename.$variant
  expect=$vardir/expect
fi
update=0
[[ ${ZEBAS_GOLDEN_UPDATE:-0} == 1 ]] && update=1
if [[ $update == 0 ]]; then
  [[ -d $expect ]] || die "$casename: no expect/ folder"
  [[ -f $expect/rc ]] || die "$casename: expect/rc is required"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zebas-golden.XXXXXX") || die "mktemp failed"
# The program reports the resolved path of its own folder, so the scratch path
# that expectations refer to as @SCRATCH@ is the resolved one too.
tmp=$(realpath -e -- "$tmp") || die "cannot resolve $tmp"
if [[ ${ZEBAS_GOLDEN_KEEP:-0} == 1 ]]; then
  trap 'echo "run_case: scratch kept in $tmp" >&2' EXIT
else
  trap 'rm -rf -- "$tmp"' EXIT
fi
work=$tmp/work
out=$tmp/out
mkdir -p -- "$work" "$out"

# A variant's inputs: the case folder with the variant's own files laid over
# it. From here on $casedir is that combined folder.
if [[ -n $variant ]]; then
  mkdir -p -- "$tmp/case"
  (cd -- "$casedir" && find . -mindepth 1 -maxdepth 1 ! -name expect ! -name variants -exec cp -a -t "$tmp/case" -- {} +) ||
    die "$casename: cannot copy the case folder"
  (cd -- "$vardir" && find . -mindepth 1 -maxdepth 1 ! -name expect -exec cp -a -t "$tmp/case" -- {} +) ||
    die "$casename: cannot copy the variant folder"
  casedir=$tmp/case
fi

# Inputs: everything of the case folder but its expectations.
(cd -- "$casedir" && find . -mindepth 1 -maxdepth 1 ! -name expect ! -name variants -exec cp -a -t "$work" -- {} +) ||
  die "$casename: cannot copy the case folder"

# A custom instruction set, or none at all, needs a copy of the binary of its
# own, because the program looks for zebas.defs beside itself.
program=$binary
if [[ -f $casedir/zebas.defs || -e $casedir/nodefs ]]; then
  mkdir -p -- "$work/bin"
  cp -- "$binary" "$work/bin/zebas" || die "$casename: cannot copy the binary"
  rm -f -- "$work/bin/zebas.defs"
  [[ -f $casedir/zebas.defs ]] && cp -- "$casedir/zebas.defs" "$work/bin/zebas.defs"
  program=$work/bin/zebas
fi

# Command-line words, one per line; no args file means the single word "case".
words=(case)
if [[ -f $casedir/args ]]; then
  mapfile -t words <"$casedir/args"
fi

# Environment: the inherited one without ZEBAS, plus the case's own lines.
envset=()
if [[ -f $casedir/env ]]; then
  while IFS= read -r line || [[ -n $line ]]; do
    [[ -z $line ]] && continue
    [[ $line == *=* ]] || die "$casename: env line without '=': $line"
    envset+=("$line")
  done <"$casedir/env"
fi

stdin=/dev/null
[[ -f $casedir/stdin ]] && stdin=$casedir/stdin

if [[ -f $casedir/setup.sh ]]; then
  (cd -- "$work" && bash "$casedir/setup.sh") </dev/null || die "$casename: setup.sh failed"
fi

runner=()
command -v timeout >/dev/null && runner=(timeout "$RUN_TIMEOUT")
# fullstdout: the console is a device that takes no bytes (/dev/full).
stdout_to=$out/stdout
if [[ -e $casedir/fullstdout ]]; then
  stdout_to=/dev/full
  : >"$out/stdout"
fi
(cd -- "$work" && exec "${runner[@]}" env -u ZEBAS "${envset[@]}" "$program" "${words[@]}") \
  <"$stdin" >"$stdout_to" 2>"$out/stderr"
rc=$?
echo "$rc" >"$out/rc"
[[ $rc == 124 && ${#runner[@]} -gt 0 ]] && echo "run_case: $casename: the run timed out after ${RUN_TIMEOUT}s" >&2

# Listing page headers carry the date of the run, and messages that name a
# file of the run (the copied binary's zebas.defs) carry the random scratch
# path: both become fixed placeholders.
scratch_re=$(printf '%s' "$work" | sed 's/[][\\.*^$/|]/\\&/g')
blank_volatile() { # blank_volatile <file> [dates]
  [[ -f $1 && ! -L $1 ]] || return 0
  sed -i "s|$scratch_re|@SCRATCH@|g" -- "$1"
  [[ ${2:-} == dates ]] && sed -E -i "s/$DATE_RE/$DATE_PLACEHOLDER/g" -- "$1"
  return 0
}
# keepdates: the case fixes the date itself (SOURCE_DATE_EPOCH) and checks it.
dates=dates
[[ -e $casedir/keepdates ]] && dates=
blank_volatile "$out/stdout" $dates
blank_volatile "$out/stderr"
shopt -s nullglob
for f in "$work"/*.lst; do
  blank_volatile "$f" $dates
done
shopt -u nullglob

# Names in expect/ that are not files of the run.
is_control() {
  case $1 in rc | stdout | stderr | absent) return 0 ;; esac
  return 1
}

# The compared files of expect/, as paths relative to it.
expected_files() {
  [[ -d $expect ]] || return 0
  (cd -- "$expect" && find . -type f -printf '%P\n' | LC_ALL=C sort)
}

# --- Update mode ---------------------------------------------------------------
if [[ $update == 1 ]]; then
  mkdir -p -- "$expect"
  rewritten=()
  put() { # put <actual file> <name in expect/>
    if [[ ! -f $expect/$2 ]] || ! cmp -s -- "$1" "$expect/$2"; then
      mkdir -p -- "$(dirname -- "$expect/$2")"
      cp -- "$1" "$expect/$2"
      rewritten+=("$2")
    fi
  }
  put "$out/rc" rc
  for s in stdout stderr; do
    if [[ -s $out/$s ]]; then
      put "$out/$s" "$s"
    elif [[ -e $expect/$s ]]; then
      rm -f -- "$expect/$s"
      rewritten+=("$s (removed: now empty)")
    fi
  done
  declare -A seen=()
  while IFS= read -r name; do
    is_control "$name" && continue
    seen[$name]=1
    if [[ -f $work/$name ]]; then
      put "$work/$name" "$name"
    else
      echo "run_case: $casename: WARNING: expect/$name was not produced by the run; left as it is" >&2
    fi
  done < <(expected_files)
  for name in case.lst case.hex case.bin case.mot; do
    [[ -n ${seen[$name]:-} ]] && continue
    [[ -f $work/$name ]] && put "$work/$name" "$name"
  done
  if [[ ${#rewritten[@]} -eq 0 ]]; then
    echo "run_case: $casename: expect/ already matches the run; nothing rewritten"
  else
    echo "run_case: $casename: rewritten in expect/: ${rewritten[*]}"
    echo "run_case: WARNING: these files are now the program's own output. Read every rewritten" >&2
    echo "run_case: WARNING: file line by line against the rules before committing it." >&2
  fi
  exit 0
fi

# --- Comparison ----------------------------------------------------------------
failures=0

capped() {
  local n
  n=$(wc -l <"$1")
  head -n "$DIFF_CAP" -- "$1"
  ((n > DIFF_CAP)) && echo "... ($((n - DIFF_CAP)) more lines of difference not shown)"
  return 0
}

is_binary() {
  [[ $1 == *.bin ]] && return 0
  [[ -f $1 ]] && LC_ALL=C grep -qaP '\x00' -- "$1" && return 0
  return 1
}

# show_mismatch <what> <expected file or /dev/null> <actual file or /dev/null>
show_mismatch() {
  local what=$1 exp=$2 act=$3 d=$tmp/diff
  echo "---- MISMATCH: $what (- expected, + actual)"
  if is_binary "$exp" || is_binary "$act"; then
    echo "sizes: expected $(wc -c <"$exp") bytes, actual $(wc -c <"$act") bytes"
    cmp -- "$exp" "$act" 2>&1 | head -n 1
    diff -u --label "expected/$what (hex)" --label "actual/$what (hex)" \
      <(od -An -tx1 -v -w16 -- "$exp") <(od -An -tx1 -v -w16 -- "$act") >"$d"
  else
    # cat -A shows CR as ^M, tabs as ^I, form feeds as ^L and each line end as $,
    # so trailing blanks and line-end differences become visible.
    diff -u --label "expected/$what" --label "actual/$what" \
      <(cat -A -- "$exp") <(cat -A -- "$act") >"$d"
  fi
  capped "$d"
}

compare() { # compare <what> <expected file or /dev/null> <actual file>
  if [[ ! -f $3 ]]; then
    echo "---- MISSING: $1 was expected but the run did not leave it"
    failures=$((failures + 1))
    return
  fi
  if ! cmp -s -- "$2" "$3"; then
    show_mismatch "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

expected_rc=$(tr -d '[:space:]' <"$expect/rc")
if [[ $expected_rc != "$rc" ]]; then
  echo "---- MISMATCH: exit status: expected $expected_rc, actual $rc"
  failures=$((failures + 1))
fi

for s in stdout stderr; do
  exp=/dev/null
  [[ -f $expect/$s ]] && exp=$expect/$s
  compare "$s" "$exp" "$out/$s"
done

while IFS= read -r name; do
  is_control "$name" && continue
  compare "$name" "$expect/$name" "$work/$name"
done < <(expected_files)

if [[ -f $expect/absent ]]; then
  while IFS= read -r name || [[ -n $name ]]; do
    name=${name%$'\r'}
    [[ -z ${name//[[:space:]]/} ]] && continue
    if [[ -e $work/$name || -L $work/$name ]]; then
      echo "---- UNEXPECTED: $name exists after the run but is listed in expect/absent"
      failures=$((failures + 1))
    fi
  done <"$expect/absent"
fi

# check.sh: a script of the case that checks what the run left behind where
# a byte-for-byte expectation would be too large to read (run in the scratch
# folder; its output is shown when it fails).
if [[ -f $casedir/check.sh ]]; then
  if ! (cd -- "$work" && bash "$casedir/check.sh") >"$tmp/check.out" 2>&1; then
    echo "---- CHECK FAILED: check.sh"
    capped "$tmp/check.out"
    failures=$((failures + 1))
  fi
fi

# Every Intel HEX or S-record file a run leaves is read back with the
# srecord tools and compared with the binary image the same run makes with
# -b (given last, through ZEBAS, so it wins over any other format flag).
objverify() {
  local objfiles=() f
  [[ $rc == 0 || $rc == 4 ]] || return 0
  for f in case.hex case.mot; do
    [[ -s $work/$f && ! -L $work/$f ]] && objfiles+=("$f")
  done
  ((${#objfiles[@]} > 0)) || return 0
  if ! command -v srec_cat >/dev/null || ! command -v srec_info >/dev/null; then
    echo "note: srec_cat or srec_info missing: object files not read back"
    return 0
  fi
  local work2=$tmp/work-bin benv=() zebas_set=0 line
  mkdir -p -- "$work2"
  (cd -- "$casedir" && find . -mindepth 1 -maxdepth 1 ! -name expect ! -name variants -exec cp -a -t "$work2" -- {} +)
  if [[ $program != "$binary" ]]; then
    mkdir -p -- "$work2/bin" && cp -a -- "$work/bin/." "$work2/bin/"
  fi
  for line in "${envset[@]}"; do
    if [[ $line == ZEBAS=* ]]; then
      benv+=("$line -b")
      zebas_set=1
    else
      benv+=("$line")
    fi
  done
  ((zebas_set)) || benv+=("ZEBAS=-b")
  if [[ -f $casedir/setup.sh ]]; then
    (cd -- "$work2" && bash "$casedir/setup.sh") </dev/null >/dev/null 2>&1 || return 0
  fi
  local prog2=$program
  [[ $program != "$binary" ]] && prog2=$work2/bin/zebas
  (cd -- "$work2" && exec "${runner[@]}" env -u ZEBAS "${benv[@]}" "$prog2" "${words[@]}") \
    <"$stdin" >/dev/null 2>&1
  if [[ ! -f $work2/case.bin ]]; then
    echo "---- OBJECT CHECK: the run with -b left no case.bin"
    failures=$((failures + 1))
    return 0
  fi
  for f in "${objfiles[@]}"; do
    local format=intel
    [[ $f == *.mot ]] && format=motorola
    if ! bash "$(dirname -- "$0")/objcheck.sh" "$work/$f" "$format" "$work2/case.bin" >"$tmp/objcheck.out" 2>&1; then
      echo "---- OBJECT CHECK FAILED: $f"
      capped "$tmp/objcheck.out"
      failures=$((failures + 1))
    fi
  done
}
objverify

if ((failures > 0)); then
  echo "FAIL $casename: $failures difference(s); command: (cd <scratch> && zebas ${words[*]})"
  echo "     ZEBAS_GOLDEN_KEEP=1 keeps the scratch folder; ZEBAS_GOLDEN_UPDATE=1 rewrites expect/ (then read it)."
  exit 1
fi
echo "PASS $casename"
exit 0
