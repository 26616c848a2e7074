#!/usr/bin/env bash
# Installs the game, runs it from another folder, and checks what it says when it cannot run.
. "$(dirname "$0")/display.sh"

"$1" --install "$2" --prefix "$scratch/prefix" >/dev/null
for file in applications/puffmere.desktop metainfo/com.wendlow.puffmere.metainfo.xml games/puffmere/atlases/index.xml; do
    [ -s "$scratch/prefix/share/$file" ] || fail "$file was not installed"
done
# Installed for one user, in ~/.local, share/puffmere is that user's data folder: nothing is installed there.
[ ! -e "$scratch/prefix/share/puffmere" ] || fail "the content was installed where the saves are kept"
# Each icon is drawn at its own size: a PNG's width and height stand at bytes 16 and 20.
for side in 16 22 24 32 48 64 128 256 512; do
    icon=$scratch/prefix/share/icons/hicolor/${side}x${side}/apps/puffmere.png
    [ -s "$icon" ] || fail "the ${side}-pixel icon was not installed"
    [[ $(od -An -tu4 --endian=big -j16 -N8 "$icon" | xargs) == "$side $side" ]] || fail "$icon has another size"
done
appstreamcli validate --no-net "$scratch/prefix/share/metainfo/com.wendlow.puffmere.metainfo.xml" >/dev/null ||
    fail "the metainfo does not validate"
cd /
game=("$scratch/prefix/bin/puffmere" --data-dir "$scratch/data/puffmere")

# A refusal is no fault of the game's: it logs no error.
refuses() {
    local words=$1
    shift
    timeout 60 "$@" >"$scratch/refused" 2>&1 && fail "$* succeeded"
    [[ $(cat "$scratch/refused") == *"$words"* ]] || fail "$* said: $(cat "$scratch/refused")"
    no_errors_in "$scratch/refused"
}

[[ $("${game[@]}" --version) == "Puffmere "[0-9]* ]] || fail "no version"
[[ $("${game[@]}" --help) == *--data-dir*--size* ]] || fail "the help names no options"
# A start that cannot go on says why on the terminal, and also in a box for a player who started it from a menu.
refuses_in_a_box() {
    local words=$1 refusing
    shift
    "$@" 2>"$scratch/refused" &
    refusing=$!
    eventually box_is_up
    # A box that is mapped may not take keys yet: press until it is gone.
    eventually answered_box $refusing
    local status=0
    wait $refusing || status=$?
    # Ended by itself, not by a signal as an escaped exception would.
    ((status != 0 && status < 128)) || fail "$* ended with status $status"
    [[ $(cat "$scratch/refused") == *"$words"* ]] || fail "$* said: $(cat "$scratch/refused")"
    # The display refuses a box larger than itself, which the program may have begun to show.
    ! grep -q "X Error" "$scratch/refused" || fail "the box could not be shown: $(cat "$scratch/refused")"
    no_errors_in "$scratch/refused"
}
answered_box() {
    xdotool key --window "$box" Return 2>/dev/null
    sleep 0.2
    ! kill -0 "$1" 2>/dev/null
}
# The box has a title and, unlike the game's window, no class.
box_is_up() { box=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Puffmere": ().*/\1/p' | head -1) && [ -n "$box" ]; }

refuses_in_a_box "--size" "${game[@]}" --size huge
refuses_in_a_box "--size" "${game[@]}" --size 640x
refuses_in_a_box "--bogus" "${game[@]}" --bogus
refuses "no display" env -u DISPLAY "${game[@]}"
touch "$scratch/a-file"
refuses_in_a_box "cannot use $scratch/a-file" "${game[0]}" --data-dir "$scratch/a-file"
# A path longer than the screen is wide is cut in the box, which would otherwise not show at all.
refuses_in_a_box "File name too long" "${game[0]}" --data-dir "$scratch/$(printf 'a%.0s' {1..5000})"
ln -s loop "$scratch/loop"
refuses_in_a_box "cannot use $scratch/loop/data: Too many levels of symbolic links" "${game[0]}" --data-dir "$scratch/loop/data"

# The second start is refused only if the first, told of no folder, has found the same one.
# The first window is as tall as the display allows, up to 960, and two thirds as wide.
XDG_DATA_HOME=$scratch/data "${game[0]}" 2>"$scratch/log" &
first=$!
eventually find_window Puffmere
read -r width height < <(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | xargs)
((height <= display_side && height > display_side / 2 && (width * 3 - height * 2) ** 2 <= 9)) ||
    fail "the first window is ${width}x${height} on a display of ${display_side}x${display_side}"
refuses_in_a_box "already running" "${game[@]}"

stop $first "$scratch/log"

# A size that fits the display with room for a title bar opens as asked, however near the display's own it is.
for size in 400x600 760x740; do
    "${game[@]}" --size $size 2>"$scratch/log" &
    first=$!
    eventually find_window Puffmere
    [[ $(xdotool getwindowgeometry "$window") == *"Geometry: $size"* ]] || fail "the window asked $size has another size"
    stop $first "$scratch/log"
done

# A size beyond the display is made to fit it, in its own proportions.
"${game[@]}" --size 16384x8192 2>"$scratch/log" &
first=$!
eventually find_window Puffmere
read -r width height < <(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | xargs)
((width <= display_side && (width - 2 * height) ** 2 <= 4)) || fail "the window is ${width}x${height}"
stop $first "$scratch/log"
