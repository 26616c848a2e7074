#!/usr/bin/env bash
# Works the tools' GUI in a real window as a designer would: Ctrl+A selects a field's text, so that what is typed
# replaces it, typing goes on into the same field while what it typed brings up other controls, and a scroll view's
# sideways bar can be dragged.
. "$(dirname "$0")/display.sh"
# How many times longer than a plain build's each step may take, such as under the sanitizers.
pace=${2:-1}

"$1" >"$scratch/probe.out" 2>"$scratch/probe.log" &
probe=$!
eventually find_window GuiProbe
xdotool windowmove --sync "$window" 0 0
sleep "$pace"

xdotool mousemove 60 25 click 1
sleep 0.3
xdotool key ctrl+a
sleep 0.3
xdotool type 6
sleep 0.3
xdotool type 7
sleep 0.3

# The bar runs along the foot of the view, from its left edge; its handle is a quarter of it.
xdotool mousemove 30 294 mousedown 1
sleep 0.3
for x in 50 70 90 110 130; do
    xdotool mousemove "$x" 294
    sleep 0.1
done
xdotool mouseup 1
sleep 0.3

stop $probe "$scratch/probe.log"
read -r _ text _ scrolled <"$scratch/probe.out" || fail "the probe said nothing"
[ "$text" = 67 ] || fail "typing 6 and 7 after Ctrl+A over \"0\" left \"$text\""
[ "$scrolled" -gt 100 ] || fail "dragging the bar's handle scrolled the view by $scrolled"
