#!/usr/bin/env bash
# The board lies below the online half: tools/check_includes.sh names an include of any online folder from board/,
# and the compiler, given the board's include path, finds none of their headers.
# Usage: board_layer_test.sh PROJECT_DIR LAYER_TABLE LAYER_TREES COMPILER
set -euo pipefail
project=$1 table=$2 trees=$3 compiler=$4
online="backend social events tournaments"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A tree of a few files, laid out as src/ is, held against the build's own table of layers.
tree=$scratch/src
mkdir -p "$tree/board" "$tree/services"
: >"$tree/board/probe.h"
: >"$tree/services/probe.h"
printf '#include "services/probe.h"\n' >"$tree/board/uses_services.cpp"
for folder in $online; do
    mkdir -p "$tree/$folder"
    : >"$tree/$folder/probe.h"
    printf '#include "%s/probe.h"\n' "$folder" >"$tree/board/uses_$folder.cpp"
    printf '#include "board/probe.h"\n' >"$tree/$folder/uses_board.cpp"
done
status=0
report=$("$project/tools/check_includes.sh" "$tree" "$table") || status=$?
[ "$status" -eq 1 ] || fail "check_includes.sh ended with $status on a board that includes the online folders"
for folder in $online; do
    grep -qxF "board/uses_$folder.cpp: includes \"$folder/probe.h\", which its folder may not use" <<<"$report" ||
        fail "check_includes.sh let board/ include $folder/"
    ! grep -q "^$folder/uses_board.cpp:" <<<"$report" || fail "check_includes.sh refused $folder/ an include of board/"
done
! grep -q '^board/uses_services.cpp:' <<<"$report" || fail "check_includes.sh refused board/ an include of services/"

# The board's whole include path is its folder of links: a header of the online half is not found there, while the
# board's own headers are, and the tournaments' path has both.
compile() { "$compiler" -std=c++23 -fsyntax-only -x c++ -I "$trees/$1" - <<<"#include \"$2\"" 2>&1; }
compile board board/online_play.h >/dev/null || fail "board/online_play.h does not build on the board's include path"
compile tournaments board/online_play.h >/dev/null || fail "the tournaments' include path does not have board/"
for folder in $online; do
    header=$(cd "$project/src" && find "$folder" -name '*.h' | sort | head -n 1)
    [ -n "$header" ] || { fail "src/$folder has no header"; continue; }
    [ -e "$trees/tournaments/$header" ] || fail "the tournaments' include path lacks $header"
    if output=$(compile board "$header"); then
        fail "$header builds on the board's include path"
    elif ! grep -qF "'$header' file not found" <<<"$output"; then
        fail "$header fails on the board's include path, but not for want of the file: $output"
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "board/ includes nothing of $online"
