# shellcheck shell=bash
# Sourced by the tests that run what README.md shows (tests/make/check.sh,
# tests/d48/readme.sh).
#
# readme_block <README> <name> <language> <output file>
# writes the one fenced block of the given language that stands between the
# lines "<!-- name:begin -->" and "<!-- name:end -->" of the README, without
# its fence lines. Fails with a message when a marker is missing or repeated
# or when there is not exactly one such block between them, so that a README
# edit that loses the block fails the test instead of testing nothing.
readme_block() {
  local readme=$1 name=$2 lang=$3 out=$4
  [[ -f $readme ]] || {
    echo "no README at $readme" >&2
    return 1
  }
  awk -v b="<!-- $name:begin -->" -v e="<!-- $name:end -->" -v f="\`\`\`$lang" '
    { sub(/\r$/, "") }
    $0 == b { begins++; inside = 1; next }
    $0 == e { ends++; inside = 0; next }
    !inside { next }
    fence && $0 == "```" { fence = 0; next }
    fence { print; next }
    $0 == f { blocks++; fence = 1; next }
    /^```/ { others++ }
    END {
      if (begins != 1 || ends != 1) exit 2
      if (blocks != 1 || fence || others) exit 3
    }' "$readme" >"$out"
  case $? in
    0) return 0 ;;
    2) echo "$readme: the markers <!-- $name:begin --> and <!-- $name:end --> must each stand once on a line of their own" >&2 ;;
    *) echo "$readme: between the $name markers there must be exactly one \`\`\`$lang block and no other" >&2 ;;
  esac
  return 1
}
