#!/usr/bin/env bash
# Runs check_includes.sh on small trees made for it, each with one planted fault or
# one build tree, and compares its exit code and first line. Usage:
# check_includes_test.sh (bash and coreutils only; it writes into a temporary folder).
set -u
guard="$(cd "$(dirname "$0")" && pwd)/check_includes.sh"
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
failures=0

# board/a.h with board/a.cpp below search/s.h, which includes board/a.h: a tree that
# passes.
fresh_tree() {
  rm -rf "$tree"
  mkdir -p "$tree/board" "$tree/search"
  printf '#pragma once\n' > "$tree/board/a.h"
  printf '#include "board/a.h"\n' > "$tree/board/a.cpp"
  printf '#pragma once\n#include "board/a.h"\n' > "$tree/search/s.h"
}

# A file of the tree with the given lines.
plant() {
  local file=$tree/$1
  shift
  mkdir -p "${file%/*}"
  printf '%s\n' "$@" > "$file"
}

expect() {
  local name=$1 code=$2 first=$3 out rc
  out=$(bash "$guard" "$tree" 2>&1)
  rc=$?
  if [ "$rc" -ne "$code" ] || [[ ${out%%$'\n'*} != $first ]]; then
    echo "FAILED: $name: exit code $rc, expected $code; output:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

PASSES='includes are layered and the modules of every layer free of circles'

fresh_tree
expect "a layered tree" 0 "$PASSES"

# A header of another extension, included from a layer's source, carries an upward
# include.
fresh_tree
plant board/x.hpp '#pragma once' '#include "search/s.h"'
plant board/a.cpp '#include "board/a.h"' '#include "board/x.hpp"'
expect "board/x.hpp included from board/a.cpp" 1 "upward include: board/x.hpp includes search/s.h"

for ext in c cc cxx cpp h hh hpp hxx inl ipp; do
  fresh_tree
  plant "board/y.$ext" '#include "search/s.h"'
  expect "board/y.$ext" 1 "upward include: board/y.$ext includes search/s.h"
done

# Modules are named without their extension, so a circle through an .inl file counts.
fresh_tree
plant board/a.h '#pragma once' '#include "board/b.inl"'
plant board/b.inl '#include "board/a.h"'
expect "a circle through board/b.inl" 1 "include circle in board: *"

# Build trees hold no sources of the layers, wherever they lie: the folder of a
# configure in the source tree itself, a folder with a CMakeCache.txt below it, and
# every CMakeFiles folder.
fresh_tree
plant CMakeCache.txt '# in-source configure'
plant CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp '#include "search/s.h"'
plant build/CMakeCache.txt '#'
plant build/generated.cpp '#include "search/s.h"'
plant board/build-debug/CMakeCache.txt '#'
plant board/build-debug/sub/generated.hpp '#include "search/s.h"'
plant board/CMakeFiles/osvarin.dir/x.cc '#include "search/s.h"'
expect "build trees" 0 "$PASSES"
# ... while the sources beside them are still read.
plant board/z.ipp '#include "search/s.h"'
expect "a fault beside the build trees" 1 "upward include: board/z.ipp includes search/s.h"

if [ $failures -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "the include check passed every case"
