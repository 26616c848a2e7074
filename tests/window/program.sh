#!/usr/bin/env bash
# Installs the game, runs it from another folder, and checks what it says when it cannot run.
. "$(dirname "$0")/display.sh"

"$1" --install "$2" --prefix "$scratch/prefix" >/dev/null
for file in applications/puffmere.desktop icons/hicolor/256x256/apps/puffmere.png puffmere/atlases/index.xml; do
    [ -s "$scratch/prefix/share/$file" ] || fail "$file was not installed"
done
cd /
game=("$scratch/prefix/bin/puffmere" --data-dir "$scratch/data/puffmere")

refuses() {
    local words=$1 said
    shift
    said=$(timeout 60 "$@" 2>&1) && fail "$* succeeded"
    [[ $said == *"$words"* ]] || fail "$* said: $said"
}

[[ $("${game[@]}" --version) == "Puffmere "[0-9]* ]] || fail "no version"
refuses "--size" "${game[@]}" --size huge
refuses "no display" env -u DISPLAY "${game[@]}"

# The second start is refused only if the first, told of no folder, has found the same one.
XDG_DATA_HOME=$scratch/data "${game[0]}" --size 400x600 2>"$scratch/log" &
first=$!
eventually find_window Puffmere
[[ $(xdotool getwindowgeometry "$window") == *400x600* ]] || fail "the window has another size"
refuses "already running" "${game[@]}"

kill -TERM $first
wait $first || fail "the game ended with status $?: $(cat "$scratch/log")"
! grep -i error "$scratch/log" || fail "the game logged errors"
