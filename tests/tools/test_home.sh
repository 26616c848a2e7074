#!/usr/bin/env bash
# The home that CTest gives the tests it runs, in place of the user's: `make` empties it before them, and `check`
# afterwards fails if anything was written into its data or settings folder, or left in its temporary folder. The data
# folder and the cloud beside it fall back to the first; each test's temporary folders go into the last, and go with
# the test; caches are for everyone.
# Usage: test_home.sh make|check HOME
set -euo pipefail
home=$2
case $1 in
make)
    rm -rf "$home"
    mkdir -p "$home/.local/share" "$home/.config" "$home/.cache" "$home/tmp"
    ;;
check)
    written=$(find "$home/.local/share" "$home/.config" -mindepth 1 -maxdepth 2)
    left=$(find "$home/tmp" -mindepth 1 -maxdepth 1)
    [ -z "$written" ] || {
        echo "FAILED: the tests wrote into the user's own folders, where each sets a folder of its own:"
        echo "$written"
        exit 1
    }
    [ -z "$left" ] || {
        echo "FAILED: the tests left temporary folders behind:"
        echo "$left"
        exit 1
    }
    ;;
*) exit 2 ;;
esac
