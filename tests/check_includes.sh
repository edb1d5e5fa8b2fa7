#!/usr/bin/env bash
# Keeps the source tree layered. Fails on an include that points up the layers
# (platform below all; board; tablebases and search/eval on board; search on those;
# the front end on top) and on a circle of includes among the modules of search/ or
# of search/eval/ (module x = x.h with x.cpp; x depends on y when either file
# includes y.h). The think cycle's book probe is the one include the search may make
# into the front end. Usage: check_includes.sh [source root]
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

# The quoted includes of a file, one path a line.
includes_of() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }

for folder in "${!allowed[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while read -r target; do
      [ -n "$target" ] || continue
      target_folder=${target%/*}
      ok=0
      for f in ${allowed[$folder]}; do
        [ "$target_folder" = "$f" ] && ok=1
      done
      [ -n "${exceptions["$file $target"]:-}" ] && ok=1
      [ $ok -eq 1 ] || fail "upward include: $file includes $target"
    done < <(includes_of "$file")
  done
done

# Depth-first search over the modules of one folder; a module met again while it is
# still on the path closes a circle.
declare -A edges state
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
      fail "include circle in $folder: $circle$n"
    elif [ -z "${state[$n]:-}" ]; then
      visit "$n" "$path"
    fi
  done
  state[$m]=done
}

for folder in search search/eval; do
  edges=()
  state=()
  modules=()
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    base=${file##*/}
    m=${base%.*}
    [[ " ${modules[*]} " == *" $m "* ]] || modules+=("$m")
    while read -r target; do
      [ "${target%/*}" = "$folder" ] || continue
      t=${target##*/}
      t=${t%.h}
      [ "$t" = "$m" ] && continue
      [[ " ${edges[$m]:-} " == *" $t "* ]] || edges[$m]="${edges[$m]:-} $t"
    done < <(includes_of "$file")
  done
  for m in "${modules[@]}"; do
    [ -z "${state[$m]:-}" ] && visit "$m" ""
  done
done

if [ $failures -gt 0 ]; then
  echo "$failures include problem(s)"
  exit 1
fi
echo "includes are layered and the search modules free of circles"
