#!/usr/bin/env bash
# The home that CTest gives the tests it runs, in place of the user's: `make` empties it before them, and `check`
# afterwards fails if anything was written into its data or settings folder. The data folder and the cloud beside it
# fall back to the first; caches are for everyone.
# Usage: test_home.sh make|check HOME
set -euo pipefail
home=$2
case $1 in
make)
    rm -rf "$home"
    mkdir -p "$home/.local/share" "$home/.config" "$home/.cache"
    ;;
check)
    written=$(find "$home/.local/share" "$home/.config" -mindepth 1 -maxdepth 2)
    [ -z "$written" ] || {
        echo "FAILED: the tests wrote into the user's own folders, where each sets a folder of its own:"
        echo "$written"
        exit 1
    }
    ;;
*) exit 2 ;;
esac
