#!/usr/bin/env bash
# Runs clang-tidy, with the rules of .clang-tidy, over every source of src, tools, tests and bench as the release build
# compiles it. Prints each finding and fails if there is one. It takes a while: half an hour on three cores.
# Usage: tools/lint.sh [PATH_REGEX]   e.g. tools/lint.sh 'src/board/' for one folder. LINT_JOBS sets the cores.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
. tools/setup.sh
install_packages
build release  # which keeps the compile database up to date

# A precompiled header hides the findings in the headers it holds, so each file reads its headers itself here.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sed -E 's/ -Xclang -include-pch -Xclang [^ ]+//g' build/release/compile_commands.json >"$scratch/compile_commands.json"

echo "Running clang-tidy; this takes a while."
status=0
run-clang-tidy-19 -p "$scratch" -j "${LINT_JOBS:-$(nproc)}" -quiet "${1:-$PWD/(src|tools|tests|bench)/.*\.cpp\$}" \
    >"$scratch/log" 2>&1 || status=$?

# A finding in a header comes once for each file that includes it, and a header is read through its layer's links in
# the build (build/PRESET/layers/src/LAYER/...), which name it by its place in src/ again.
findings=$(grep -E '^/.*:[0-9]+:[0-9]+: (error|warning): ' "$scratch/log" | sed "s|^$PWD/||" |
    sed -E 's|^build/[^/]+/layers/src/[^/]+/|src/|' | sort -u || true)
[ -z "$findings" ] || echo "$findings"
echo "Findings: $(grep -c . <<<"$findings")"
if [ "$status" -ne 0 ] && [ -z "$findings" ]; then
    cat "$scratch/log"
fi
exit "$status"
