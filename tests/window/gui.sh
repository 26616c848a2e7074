#!/usr/bin/env bash
# Works the tools' GUI in a real window as a designer would: Ctrl+A selects a field's text, so that what is typed
# replaces it, typing goes on into the same field while what it typed brings up other controls, and a scroll view's
# sideways bar can be dragged.
. "$(dirname "$0")/display.sh"
# How many times longer than a plain build's each step may take, such as under the sanitizers.
pace=${2:-1}
. "$(dirname "$0")/game_window.sh"

# What stands in the probe's window, each told by a pixel or a few of its own.
drawn() { pixel_is 15 24 1c2e48; }                                      # the field, holding "0"
selected() { (($(along 10 24 60 'blue > 110 && blue < 180 && red < 60') > 0)); } # its text
second_field() { pixel_is 30 65 1c2e48; }                               # what the field's new text brings up
# A second character in the field: the rows where it shows, right of the first and left of the caret after it.
two_characters() {
    local y rows=0
    for ((y = 17; y <= 33; y++)); do (($(along 19 $y 4 'red + green + blue > 384') == 0)) || ((rows += 1)); done
    ((rows >= 3))
}
grabbed_at() { colour_at "$1" 292 'red > 120'; } # the bar's handle, held, there
not() { ! "$@"; }

"$1" >"$scratch/probe.out" 2>"$scratch/probe.log" &
probe=$!
eventually find_window GuiProbe
xdotool windowmove --sync "$window" 0 0
eventually drawn

# A field takes keys only from the picture after the one that it was clicked in, so each step waits for the picture
# to show that the last was taken.
select_all() {
    xdotool mousemove 60 25 click 1
    sleep 0.3
    xdotool key ctrl+a
}
retry selected true select_all
xdotool type 6
eventually second_field
xdotool type 7
eventually two_characters

# The bar runs along the foot of the view, from its left edge; its handle is a quarter of it, and follows the pointer
# once it holds it, its right end 30 pixels right of the pointer. Taken while the field has the keys, the handle stays
# where it is if the pointer moves at once: the drag begins a moment later.
xdotool mousemove 30 294 mousedown 1
eventually grabbed_at 30
sleep 0.3
for x in 50 70 90 110 130; do
    xdotool mousemove "$x" 294
    eventually grabbed_at $((x + 25))
done
xdotool mouseup 1
eventually not grabbed_at 155

stop $probe "$scratch/probe.log"
read -r _ text _ scrolled <"$scratch/probe.out" || fail "the probe said nothing"
[ "$text" = 67 ] || fail "typing 6 and 7 after Ctrl+A over \"0\" left \"$text\""
[ "$scrolled" -gt 100 ] || fail "dragging the bar's handle scrolled the view by $scrolled"
