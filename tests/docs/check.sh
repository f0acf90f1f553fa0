#!/usr/bin/env bash
# Checks of the documentation files, one per argument:
#
#   bash tests/docs/check.sh syntax   the committed Vim syntax file is what
#                                     editor/gen-vim-syntax.sh makes from
#                                     data/zebas.defs
#   bash tests/docs/check.sh vim      Vim loads the syntax file for a .a80
#                                     file without an error
#   bash tests/docs/check.sh man      doc/zebas.1 is clean for mandoc's lint
#   bash tests/docs/check.sh names ZEBAS
#                                     doc/zebas.1 names every flag of the
#                                     help text and every directive and
#                                     operator that the program ZEBAS
#                                     registers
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

# The words the manual sets in bold, one a line. Bold comes out of mandoc's
# terminal output as each character struck over itself; reading those runs
# spares us from undoing the roff escapes (\-, \e, \(aq, tbl cells) by hand.
# Bold runs are split at blanks, so "MOV A,R0" gives MOV and A,R0.
bold_words() {
  mandoc -T ascii -O width=200 "$root/doc/zebas.1" | perl -ne '
    my @runs; my $run = "";
    while (length) {
      if (s/^(.)\x08\1//) { $run .= $1; next }        # bold character
      s/^_\x08(.)// or s/^(.)//s;                      # underlined or plain
      push @runs, $run if length $run; $run = "";
    }
    push @runs, $run if length $run;
    print "$_\n" for map { split /\s+/ } @runs;
  ' | sed '/^$/d' | sort -u
}

# Whether a name the program knows stands in the manual as a bold word: a
# whole word, so -l is not found in -lo nor INCLUDE in $INCLUDE. A name made
# of name characters may also stand inside punctuation (ORG in "ORG,", $INCLUDE
# in "$INCLUDE(:F1:DEFS.INC)"); an operator must be a bold word of its own,
# as in the operator table.
in_manual() { # in_manual <name> <file of bold words>
  NAME=$1 perl -e '
    my $n = $ENV{NAME};
    my $re = $n =~ /^[A-Za-z0-9_\$]+$/
      ? qr/(?<![A-Za-z0-9_\$])\Q$n\E(?![A-Za-z0-9_\$])/
      : qr/^\Q$n\E$/;
    while (<STDIN>) { chomp; exit 0 if $_ =~ $re }
    exit 1;
  ' <"$2"
}

check_names() { # check_names <zebas binary>
  local zebas=${1:-}
  if [ -z "$zebas" ] || [ ! -x "$zebas" ]; then
    echo "usage: bash tests/docs/check.sh names <path of the zebas binary>" >&2
    return 2
  fi
  command -v mandoc >/dev/null || return 77
  command -v perl >/dev/null || return 77

  # The flags of the help table: "-c : ..." and "-0xxxx : ...". Standard
  # input is empty, so the pause of the help text cannot wait.
  "$zebas" -h </dev/null >"$scratch/help.txt" 2>&1
  sed -nE 's/^(-.) : .*/\1/p; s/^(-0)x+ : .*/\1/p' "$scratch/help.txt" | sort -u >"$scratch/flags"

  # The directives and operators as the program registers them, Intel mode
  # included, from the symbol dump of -p on an empty source: lines such as
  #   1e2 '    $intel'=      0,     1,    31  [PSUDOOP ]
  mkdir "$scratch/run"
  : >"$scratch/run/empty.a80"
  if ! (cd "$scratch/run" && "$zebas" empty -p -I </dev/null >dump.txt 2>&1); then
    echo "zebas empty -p -I failed:" >&2
    cat "$scratch/run/dump.txt" >&2
    return 1
  fi
  sed -nE "s/^ *[0-9a-f]+ '(.*)'=.*\[(PSUDOOP|OPERATOR) *\]\$/\2 \1/p" "$scratch/run/dump.txt" |
    sed -E 's/^([A-Z]+) +/\1 /' | sort -u >"$scratch/registered"

  # A format change must not make the check pass on nothing.
  local kind
  for kind in PSUDOOP OPERATOR; do
    if ! grep -q "^$kind " "$scratch/registered"; then
      echo "no $kind entries found in the symbol dump of -p; has its format changed?" >&2
      return 1
    fi
  done
  if [ ! -s "$scratch/flags" ]; then
    echo "no flags found in the help text of -h; has its format changed?" >&2
    return 1
  fi

  bold_words >"$scratch/bold"
  local missing=0 name type
  while read -r name; do
    if ! in_manual "$name" "$scratch/bold"; then
      echo "doc/zebas.1 does not name the flag $name of the help text" >&2
      missing=1
    fi
  done <"$scratch/flags"

  # Directives are registered in upper and in lower case. The manual says so
  # once ("all upper case or all lower case") and names the upper-case form,
  # so a lower-case name counts as named when its upper-case twin is
  # registered; one without a twin must be named itself.
  if ! mandoc -T ascii -O width=200 "$root/doc/zebas.1" | perl -pe 's/.\x08//g' | tr -s ' \n' ' ' |
      grep -q 'all upper case or all lower case'; then
    echo "doc/zebas.1 no longer says that names are recognised in all upper case or all lower case" >&2
    missing=1
  fi
  while read -r type name; do
    local upper=${name^^}
    if [ "$name" != "$upper" ] && grep -qxF "$type $upper" "$scratch/registered"; then
      continue
    fi
    if ! in_manual "$name" "$scratch/bold"; then
      echo "doc/zebas.1 does not name the $type $name" >&2
      missing=1
    fi
  done <"$scratch/registered"
  return $missing
}

case ${1:-} in
  syntax) check_syntax ;;
  vim) check_vim ;;
  man) check_man ;;
  names) check_names "${2:-}" ;;
  *)
    echo "usage: bash tests/docs/check.sh syntax|vim|man|names <zebas binary>" >&2
    exit 2
    ;;
esac
