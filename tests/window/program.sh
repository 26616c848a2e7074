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
[[ $("${game[@]}" --help) == *--data-dir*--size* ]] || fail "the help names no options"
refuses "--size" "${game[@]}" --size huge
refuses "no display" env -u DISPLAY "${game[@]}"

# The second start is refused only if the first, told of no folder, has found the same one.
# The first window is as tall as the display allows, up to 960, and two thirds as wide.
XDG_DATA_HOME=$scratch/data "${game[0]}" 2>"$scratch/log" &
first=$!
eventually find_window Puffmere
read -r width height < <(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | xargs)
((height <= display_side && height > display_side / 2 && (width * 3 - height * 2) ** 2 <= 9)) ||
    fail "the first window is ${width}x${height} on a display of ${display_side}x${display_side}"
refuses "already running" "${game[@]}"

kill -TERM $first
wait $first || fail "the game ended with status $?: $(cat "$scratch/log")"
! grep -i error "$scratch/log" || fail "the game logged errors"

"${game[@]}" --size 400x600 2>"$scratch/log" &
first=$!
eventually find_window Puffmere
[[ $(xdotool getwindowgeometry "$window") == *400x600* ]] || fail "the window has another size"
kill -TERM $first
wait $first || fail "the game ended with status $?: $(cat "$scratch/log")"
