#!/usr/bin/env bash
# Every benchmark and tool, run as a developer runs it, with no folder named, keeps what it plays and saves in
# temporary folders: a quick form of each runs in a home of its own that already holds a player's data, and the home
# must be as it was after each. Caches are for everyone and are not looked at.
# Usage: tools_keep_home.sh BIN CHECKOUT [SCRIPTS]: SCRIPTS 0 leaves out the scripts of bench/, which measure the
# release build and take a window of their own.
set -euo pipefail
bin=$(realpath "$1")
checkout=$(realpath "$2")
scripts=${3:-1}
assets=$checkout/assets
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
home=$scratch/home
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
work=$scratch/work
mkdir -p "$work"
cd "$work"

# The player of this home, and the cloud beside their data, as the game leaves them.
answers=$(printf '%s\n' 'progress 12' 'coins 40' 'wait 3' |
    "$bin/puffmere-drive" --data-dir "$XDG_DATA_HOME/puffmere" 2>"$scratch/player.log") ||
    { echo "FAILED: the home's player could not be made: $(tail -5 "$scratch/player.log")"; exit 1; }
[[ $answers != *'"ok":false'* ]] || { echo "FAILED: the home's player could not be made: $answers"; exit 1; }
# Each file and folder of the home outside its caches, with its size, time and contents.
snapshot() {
    (cd "$home" && find . -path ./.cache -prune -o -printf '%p %y %s %T@\n' | sort &&
        find . -path ./.cache -prune -o -type f -print0 | sort -z | xargs -0 -r md5sum)
}
before=$(snapshot)

failed=0
# keeps NAME COMMAND...: runs the command, which must pass and leave the home as it was.
keeps() {
    local name=$1 status=0
    shift
    "$@" >"$scratch/out" 2>&1 || status=$?
    if ((status != 0)); then
        echo "FAILED: $name ended with status $status: $(tail -5 "$scratch/out")"
        failed=1
    fi
    local after
    after=$(snapshot)
    if [ "$after" != "$before" ]; then
        echo "FAILED: $name changed the user's home:"
        diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -20
        failed=1
        before=$after
    fi
}
driven() { printf '%s\n' "${@:2}" | "$bin/puffmere-drive" ${1:+--data-dir "$1"}; }

# Each benchmark alone, so that none of them finds a folder that another chose, and then as bench/measure runs them.
for benchmark in $("$bin/puffmere-bench" --benchmark_list_tests | cut -d/ -f1 | uniq); do
    keeps "puffmere-bench $benchmark" "$bin/puffmere-bench" --benchmark_filter="^$benchmark(/|\$)" \
        --benchmark_min_time=0.001
done
keeps "puffmere-bench as bench/measure runs it" "$bin/puffmere-bench" \
    --benchmark_filter='-TheHeaviestCascade|SyncLevels' --benchmark_min_time=0.001

keeps "puffmere-drive" driven '' 'progress 5' 'coins 20' 'level 5' 'autoplay 3' 'wait 3' 'cloud rows pf_userprofile'
# A data folder of its own, and the cloud beside it.
keeps "puffmere-drive --data-dir" driven "$work/player" 'progress 5' 'wait 3' 'login friend Friend' 'wait 2'
keeps "puffmere-bot" "$bin/puffmere-bot" --seeds 1 -j 1 score
keeps "puffmere-bot --print" "$bin/puffmere-bot" --print score
keeps "puffmere-campaign survey" "$bin/puffmere-campaign" survey --games 1 --cores 1 --sources "$assets/levels" 1
keeps "puffmere-campaign sheet" "$bin/puffmere-campaign" sheet -o "$work/sheet.svg" --sources "$assets/levels" 1
keeps "puffmere-sheets" "$bin/puffmere-sheets" -o "$work/sheets" '^pieces$'
keeps "puffmere-check-templates" "$bin/puffmere-check-templates"
keeps "puffmere-levels" "$bin/puffmere-levels" expand "$assets/levels" "$work/content"
keeps "puffmere-pack" "$bin/puffmere-pack" preview "$assets/art/cages/birds.svg" -o "$work/birds.png"
# The scripts of bench/ that have a quick form: one round each, the build against itself.
if ((scripts)); then
    keeps "bench/frame" "$checkout/bench/frame" "$bin" "$bin" 1
    keeps "bench/drawn_frames" "$checkout/bench/drawn_frames" "$bin" "$bin" 1
    keeps "bench/map_window" env PUFFMERE_ROUNDS=1 PUFFMERE_SECONDS=1 "$checkout/bench/map_window" "$bin"
    keeps "bench/offline_launches" "$checkout/bench/offline_launches" "$bin" 2
fi

exit "$failed"
