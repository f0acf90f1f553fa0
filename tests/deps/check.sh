#!/usr/bin/env bash
# Checks the #include lines of the program's sources against the dependency
# table of ARCHITECTURE.md (the rows between the deps:begin and deps:end
# markers), and that the folders form layers: no folder may depend on
# another that depends back on it, directly or through others.
#
#   check.sh [<repository root>]             the check
#   check.sh --folders [<repository root>]   only list the program's folders
#
# The program's folders are read from the tree: every top-level folder that
# holds .cpp or .h files, except the test suite, the benchmark, the editor
# files, the examples, the documentation, the data, the packaging, build
# folders and hidden folders. Each must have a row; a row reads
#
#   | `folder/` | `other/`, `other2/`, `third/header.h` |
#   | `folder/` | nothing |
#
# and allows the files of the folder to include every header of the folders
# it names and the single headers it names, and nothing else of the program.
# An include is read in every spelling the compiler accepts ("x", <x>,
# blanks around the #, a path with .. in it) and resolved as the build
# resolves it: a quoted name first beside the including file, then, like an
# angle-bracket name, from the repository root (the one include folder).
# The check fails on a folder without a row, a row it cannot read, an
# include the table does not allow, and on a cycle between folders, in the
# table or in the includes found. Exit status 0 when all holds, 1 otherwise,
# 2 on a usage error.
set -uo pipefail
export LC_ALL=C
shopt -s nullglob

listonly=0
if [[ ${1:-} == --folders ]]; then
  listonly=1
  shift
fi
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" 2>/dev/null || {
  echo "check.sh: no such folder: $root" >&2
  exit 2
}
table=ARCHITECTURE.md

# Folders that hold sources but are not layers of the program.
not_program=" tests bench editor examples doc data packaging "

is_source() {
  case $1 in *.cpp | *.cc | *.cxx | *.h | *.hh | *.hpp) return 0 ;; esac
  return 1
}

folders=()
for d in */; do
  d=${d%/}
  [[ -L $d ]] && continue
  [[ $not_program == *" $d "* ]] && continue
  [[ $d == build || $d == build[-_.]* || -e $d/CMakeCache.txt ]] && continue
  if [[ -n $(find "$d" -type f \( -name '*.cpp' -o -name '*.h' \) -print -quit) ]]; then
    folders+=("$d")
  fi
done
if ((listonly)); then
  printf '%s\n' "${folders[@]}"
  exit 0
fi

declare -A isfolder=()
for d in "${folders[@]}"; do isfolder[$d]=1; done

problems=0
problem() {
  echo "$*"
  problems=$((problems + 1))
}

[[ -f $table ]] || {
  echo "$table: not found in $root"
  exit 1
}

# --- The table ------------------------------------------------------------------
# allowed[F] = " other/ third/header.h ... " as the row of F names them.
declare -A allowed=()
declare -A tedges=()  # tedges[F] = " G H ": the folders F's row lets it depend on
lineno=0
inside=0
seen_begin=0
seen_end=0
while IFS= read -r line || [[ -n $line ]]; do
  lineno=$((lineno + 1))
  if [[ $line == *'<!-- deps:begin -->'* ]]; then
    inside=1 seen_begin=1
    continue
  fi
  if [[ $line == *'<!-- deps:end -->'* ]]; then
    inside=0 seen_end=1
    continue
  fi
  ((inside)) || continue
  [[ -z ${line//[[:space:]]/} ]] && continue
  # The heading row and the rule under it.
  [[ $line =~ ^[[:space:]]*\|[[:space:]]*Folder[[:space:]]*\| ]] && continue
  [[ $line =~ ^[[:space:]|:-]+$ ]] && continue
  if [[ ! $line =~ ^[[:space:]]*\|[[:space:]]*\`([A-Za-z0-9_.-]+)/\`[[:space:]]*\|(.*)\|[[:space:]]*$ ]]; then
    problem "$table:$lineno: cannot read this row of the dependency table: $line"
    continue
  fi
  folder=${BASH_REMATCH[1]}
  cell=${BASH_REMATCH[2]}
  if [[ -n ${allowed[$folder]+set} ]]; then
    problem "$table:$lineno: a second row for $folder/"
    continue
  fi
  if [[ -z ${isfolder[$folder]:-} ]]; then
    problem "$table:$lineno: a row for $folder/, which is not a folder of the program's sources"
  fi
  allowed[$folder]=" "
  tedges[$folder]=" "
  tokens=$(grep -oE '`[^`]*`' <<<"$cell" | tr -d '`')
  if [[ -z $tokens ]]; then
    [[ $cell =~ ^[[:space:]]*nothing[[:space:]]*$ ]] ||
      problem "$table:$lineno: the row of $folder/ names neither folders nor headers, nor says nothing: $cell"
    continue
  fi
  for tok in $tokens; do
    dep=${tok%%/*}
    if [[ $tok != */* || -z ${isfolder[$dep]:-} ]]; then
      problem "$table:$lineno: the row of $folder/ names $tok, which is not a folder or header of the program"
      continue
    fi
    if [[ $tok != */ && ! -f $tok ]]; then
      problem "$table:$lineno: the row of $folder/ names the header $tok, which does not exist"
      continue
    fi
    allowed[$folder]+="$tok "
    [[ $dep != "$folder" && ${tedges[$folder]} != *" $dep "* ]] && tedges[$folder]+="$dep "
  done
done <"$table"
((seen_begin && seen_end)) || problem "$table: no dependency table between <!-- deps:begin --> and <!-- deps:end -->"

for d in "${folders[@]}"; do
  [[ -n ${allowed[$d]+set} ]] || problem "$table: no row for $d/, a folder of the program's sources"
done

# --- The includes ----------------------------------------------------------------
# normalize <path>: the path with . and .. taken out; fails when it climbs
# out of the repository.
normalize() {
  local -a parts out=()
  local p
  IFS=/ read -r -a parts <<<"$1"
  for p in "${parts[@]}"; do
    case $p in
      '' | .) ;;
      ..)
        ((${#out[@]} > 0)) || return 1
        unset 'out[${#out[@]}-1]'
        ;;
      *) out+=("$p") ;;
    esac
  done
  local IFS=/
  printf '%s\n' "${out[*]}"
}

# resolve <including file> <delimiter " or <> <name>: the repository path the
# build would read, or nothing for a header from outside (the system's).
resolve() {
  local file=$1 delim=$2 name=$3 here cand
  [[ $name == /* ]] && return 0
  if [[ $delim == '"' ]]; then
    here=$(dirname -- "$file")
    if cand=$(normalize "$here/$name") && [[ -f $cand ]]; then
      printf '%s\n' "$cand"
      return 0
    fi
  fi
  if cand=$(normalize "$name") && [[ -f $cand ]]; then
    printf '%s\n' "$cand"
    return 0
  fi
  # A header that is not there (yet): named by its folder, it still counts.
  if cand=$(normalize "$name") && [[ -n ${isfolder[${cand%%/*}]:-} && $cand == */* ]]; then
    printf '%s\n' "$cand"
    return 0
  fi
  if [[ $delim == '"' ]] && cand=$(normalize "$here/$name") && [[ -n ${isfolder[${cand%%/*}]:-} && $cand == */* ]]; then
    printf '%s\n' "$cand"
  fi
  return 0
}

declare -A iedges=()   # iedges[F] = " G H ": the folders F's files include
declare -A example=()  # example[F>G] = one include that makes F depend on G
sources=()
for d in "${folders[@]}"; do
  while IFS= read -r -d '' f; do
    is_source "$f" && sources+=("$f")
  done < <(find "$d" -type f -print0 | LC_ALL=C sort -z)
done

count=0
if ((${#sources[@]} > 0)); then
  while IFS=$'\t' read -r file line delim name; do
    from=${file%%/*}
    target=$(resolve "$file" "$delim" "$name")
    [[ -n $target ]] || continue
    to=${target%%/*}
    [[ -n ${isfolder[$to]:-} && $to != "$from" ]] || continue
    count=$((count + 1))
    shown=$name
    [[ $name != "$target" ]] && shown="$name ($target)"
    [[ -n ${example[$from>$to]:-} ]] || example[$from>$to]="$file:$line includes $shown"
    [[ ${iedges[$from]:-} == *" $to "* ]] || iedges[$from]="${iedges[$from]:- }$to "
    if [[ -n ${allowed[$from]+set} && ${allowed[$from]} != *" $to/ "* && ${allowed[$from]} != *" $target "* ]]; then
      problem "$file:$line: includes $shown, which $from/ may not depend on"
    fi
  done < <(awk '
    match($0, /^[ \t]*#[ \t]*include[ \t]*("[^"]+"|<[^>]+>)/) {
      s = substr($0, RSTART, RLENGTH)
      sub(/^[ \t]*#[ \t]*include[ \t]*/, "", s)
      printf "%s\t%d\t%s\t%s\n", FILENAME, FNR, substr(s, 1, 1), substr(s, 2, length(s) - 2)
    }' "${sources[@]}")
fi

# --- Cycles ------------------------------------------------------------------------
# cycles <name of the edge array> <what>: reports every cycle through the
# edges, each once, as a path from its first folder in name order.
cycles() {
  local -n edges=$1
  local what=$2 a b
  local -A reported=()
  for a in $(printf '%s\n' "${!edges[@]}" | LC_ALL=C sort); do
    for b in ${edges[$a]}; do
      # A path from b back to a closes a cycle through a -> b.
      local -A prev=()
      local queue=("$b") n m head=0
      prev[$b]=$b
      while ((head < ${#queue[@]})); do
        n=${queue[head]}
        head=$((head + 1))
        [[ $n == "$a" ]] && break
        for m in ${edges[$n]:-}; do
          [[ -n ${prev[$m]:-} ]] && continue
          prev[$m]=$n
          queue+=("$m")
        done
      done
      [[ -n ${prev[$a]:-} ]] || continue
      local path=("$a") x=$a
      while [[ $x != "$b" ]]; do
        x=${prev[$x]}
        path=("$x" "${path[@]}")
      done
      path=("$a" "${path[@]}")
      # The same cycle, met from another of its edges, is told once: its
      # canonical form starts at its smallest folder.
      local ring=("${path[@]:1}") k best=0
      for ((k = 1; k < ${#ring[@]}; k++)); do
        [[ ${ring[k]} < ${ring[best]} ]] && best=$k
      done
      local canon=("${ring[@]:best}" "${ring[@]:0:best}")
      canon+=("${canon[0]}")
      local key="${canon[*]}"
      [[ -n ${reported[$key]:-} ]] && continue
      reported[$key]=1
      local text="" i
      for i in "${canon[@]}"; do text+="${text:+ -> }$i/"; done
      problem "cycle in $what: $text"
      if [[ $what == "the includes" ]]; then
        for ((i = 0; i + 1 < ${#canon[@]}; i++)); do
          echo "    ${example[${canon[i]}>${canon[i + 1]}]}"
        done
      fi
    done
  done
  return 0
}
cycles tedges "the table"
cycles iedges "the includes"

# --- Report -------------------------------------------------------------------------
if ((problems > 0)); then
  echo "dependency check failed: $problems problem(s); ${#folders[@]} folders (${folders[*]/%//}), $count includes between them"
  exit 1
fi

# The layers, bottom first: a folder's layer is one above the highest layer
# its row lets it depend on.
declare -A layer=()
layer_of() {
  local f=$1 d l=0
  [[ -n ${layer[$f]:-} ]] && return
  for d in ${tedges[$f]:-}; do
    layer_of "$d"
    ((layer[$d] + 1 > l)) && l=$((layer[$d] + 1))
  done
  layer[$f]=$l
}
top=0
for d in "${folders[@]}"; do
  layer_of "$d"
  ((layer[$d] > top)) && top=${layer[$d]}
done
echo "includes follow the dependency table: ${#folders[@]} folders, $count includes between them, no cycles"
for ((l = 0; l <= top; l++)); do
  row=
  for d in "${folders[@]}"; do
    [[ ${layer[$d]} == "$l" ]] && row+=" $d/"
  done
  echo "  layer $l:$row"
done
exit 0
