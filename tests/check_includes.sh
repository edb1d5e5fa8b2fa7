#!/usr/bin/env bash
# Keeps the source tree layered. Fails on an include that points up the layers
# (platform below all; board; tablebases and search/eval on board; search on those;
# the front end on top) and on a circle of includes among the modules of one layer
# (module x = the files x.h, x.cpp, x.inl ... of one folder; x depends on y when one
# of its files includes one of y's). Every C and C++ source and header is read,
# whatever its extension (.c .cc .cxx .cpp .h .hh .hpp .hxx .inl .ipp): a header of
# another kind, included from a layer's source, would otherwise carry its includes
# past the check. Every folder and subfolder of the tree is scanned: a subfolder that
# the table below does not name belongs to the layer of its nearest named parent, and
# a folder with none has no place in the layers and fails. Quoted and angle-bracket
# includes are read alike; a quoted include is found beside its file first, as the
# compiler does. The think cycle's book probe is the one include the search may make
# into the front end. Only bash and coreutils are needed. Usage: check_includes.sh
# [source root]
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2

# The folders each folder may include from.
declare -A allowed=(
  [platform]="platform"
  [board]="board platform"
  [tablebases]="tablebases board platform"
  [tablebases/maker]="tablebases/maker tablebases board platform"
  [search/eval]="search/eval board platform"
  [search]="search search/eval tablebases board platform"
  [frontend]="frontend search search/eval tablebases board platform"
)
declare -A exceptions=(
  ["search/think.cpp frontend/book.h"]=1
)

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

# The layer a folder belongs to: the folder itself or its nearest named parent; empty
# when it has none.
layer_of() {
  local f=$1
  while :; do
    [ -n "${allowed[$f]:-}" ] && { echo "$f"; return; }
    [[ $f == */* ]] || return
    f=${f%/*}
  done
}

# A path with "." and ".." steps removed.
normalise() {
  local IFS=/ part out=()
  for part in $1; do
    case $part in
      "" | .) ;;
      ..) [ ${#out[@]} -gt 0 ] && unset 'out[${#out[@]}-1]' ;;
      *) out+=("$part") ;;
    esac
  done
  echo "${out[*]}"
}

# The project files a file includes, one path from the source root a line. An include
# that names no file of the tree (a system header) is left out.
includes_of() {
  local file=$1 dir=${1%/*} line target
  while read -r line; do
    case $line in
      \"*) target=${line#\"} target=${target%%\"*}
           if [ -f "$dir/$target" ]; then normalise "$dir/$target"; continue; fi ;;
      \<*) target=${line#<} target=${target%%>*} ;;
      *) continue ;;
    esac
    target=$(normalise "$target")
    [ -f "$target" ] && echo "$target"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\(["<][^">]*[">]\).*/\1/p' "$file")
}

# Every source file of the tree. The tests and the benchmarks stand on top of
# everything and are left out, and so are hidden folders and CMake's build trees: a
# folder with a CMakeCache.txt, wherever it lies, and every CMakeFiles folder (which
# holds the compiler checks of a build made in the source tree itself).
files=()
while IFS= read -r -d '' file; do
  files+=("${file#./}")
done < <(find . -mindepth 1 -type d \( -name '.*' -o -name CMakeFiles -o -path ./tests -o -path ./bench -o \
                -exec test -e '{}/CMakeCache.txt' \; \) -prune -o \
              -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cxx' -o -name '*.cpp' -o -name '*.h' -o \
                -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' -o -name '*.inl' -o -name '*.ipp' \) \
              -print0 | sort -z)

# Per layer: its modules and the edges between them.
declare -A edges state layer_modules
for file in "${files[@]}"; do
  if [[ $file == */* ]]; then folder=${file%/*}; else folder=.; fi
  layer=$(layer_of "$folder")
  if [ -z "$layer" ]; then
    fail "no layer: $file is in $folder, which no layer of check_includes.sh holds"
    continue
  fi
  m=${file%.*}
  [[ " ${layer_modules[$layer]:-} " == *" $m "* ]] || layer_modules[$layer]="${layer_modules[$layer]:-} $m"
  while read -r target; do
    [ -n "$target" ] || continue
    target_layer=$(layer_of "${target%/*}")
    ok=0
    for f in ${allowed[$layer]}; do
      [ "$target_layer" = "$f" ] && ok=1
    done
    [ -n "${exceptions["$file $target"]:-}" ] && ok=1
    [ $ok -eq 1 ] || fail "upward include: $file includes $target"
    # A module's own header is no edge; includes into other layers cannot close a
    # circle in this one.
    t=${target%.*}
    [ "$target_layer" = "$layer" ] && [ "$t" != "$m" ] || continue
    [[ " ${edges[$m]:-} " == *" $t "* ]] || edges[$m]="${edges[$m]:-} $t"
  done < <(includes_of "$file")
done

# Depth-first search over the modules of one layer; a module met again while it is
# still on the path closes a circle.
visit() {
  local m=$1 path="$2 $1" n circle p on
  state[$m]=open
  for n in ${edges[$m]:-}; do
    if [ "${state[$n]:-}" = open ]; then
      circle="" on=0
      for p in $path; do
        [ "$p" = "$n" ] && on=1
        [ $on -eq 1 ] && circle="$circle$p -> "
      done
      fail "include circle in $layer: $circle$n"
    elif [ -z "${state[$n]:-}" ]; then
      visit "$n" "$path"
    fi
  done
  state[$m]=done
}

for layer in "${!layer_modules[@]}"; do
  for m in ${layer_modules[$layer]}; do
    [ -z "${state[$m]:-}" ] && visit "$m" ""
  done
done

if [ $failures -gt 0 ]; then
  echo "$failures include problem(s)"
  exit 1
fi
echo "includes are layered and the modules of every layer free of circles"
