#!/usr/bin/env bash
# The level editor of a creator build in a real window, as a designer uses it: "Edit" on the main screen's launcher
# opens it, Ctrl+A in a field selects its text so that what is typed replaces it, a list's sideways bar brings the
# fields beyond its view into reach, a mystery row's fields stand in its half beside its caption, and "Save" writes
# the level.
. "$(dirname "$0")/display.sh"
game=$1
pace=${2:-1}

"$game" --data-dir "$scratch/data" --size 720x480 2>"$scratch/game.log" &
playing=$!
eventually find_window Puffmere
xdotool windowmove --sync "$window" 0 0
eventually grep -q 'the social network' "$scratch/game.log"
sleep $((3 * pace))

# The main screen stands upright in the middle of the window, the launcher along its top; the editor's canvas of 480
# by 320 fills the window, half as large again.
xdotool mousemove 374 10 click 1
sleep $((3 * pace))
on_canvas() { xdotool mousemove $(($1 * 3 / 2)) $(($2 * 3 / 2)) click 1; sleep 0.5; }
retype() { xdotool key ctrl+a; sleep 0.3; xdotool type "$1"; sleep 0.3; }
on_canvas 342 135 # the number of moves, 25 in a new level
xdotool key ctrl+a
sleep 0.3
xdotool type 6
sleep 0.3
on_canvas 301 35 # Save
eventually grep -q '<NoOfMoves>6</NoOfMoves>' "$scratch/data/Level-1.xml"

# A from-top row's count lies right of its narrow view, which its sideways bar brings into sight.
on_canvas 290 220 # Candy
on_canvas 245 137 # From Top
on_canvas 230 170 # the first row, "Rainbow"
xdotool mousemove 345 411 mousedown 1 # the bar's handle, along the view's foot
sleep 0.3
for x in 355 365 375 381; do
    xdotool mousemove "$x" 411
    sleep 0.1
done
xdotool mouseup 1
sleep 0.3
on_canvas 285 170 # its count
xdotool key ctrl+a
sleep 0.3
xdotool type 4
sleep 0.3
on_canvas 290 295 # Menu
on_canvas 301 35  # Save
eventually grep -q '<Counts>4</Counts>' "$scratch/data/Level-1.xml"

# A mystery row's weight and count stand beside its caption in its half, reached without scrolling sideways.
on_canvas 290 295 # Extra
on_canvas 55 40   # MysteryObj
on_canvas 8 12    # "Positive Probablity"
on_canvas 195 12  # its probability
retype 60
xdotool mousemove 150 200 # over the good half, whose wheel steps are two rows
for _ in $(seq 13); do
    xdotool click 5
    sleep 0.1
done
on_canvas 8 32 # "Blue Move", now the first row in sight
on_canvas 158 32 # its weight
retype 30
on_canvas 214 32 # its count
retype 5
on_canvas 430 300 # Menu
on_canvas 290 295 # Menu
on_canvas 301 35  # Save
eventually grep -q '<blueMoveCount>5</blueMoveCount>' "$scratch/data/Level-1.xml"
grep -q '<posMysterySurprise>26</posMysterySurprise>' "$scratch/data/Level-1.xml" ||
    fail "the saved level chose other mystery rows: $(grep -o '<posMystery[^/]*' "$scratch/data/Level-1.xml")"
grep -q '<PosMysteryProb>60</PosMysteryProb>' "$scratch/data/Level-1.xml" &&
    grep -q '<posMysterySurpriseProb>30</posMysterySurpriseProb>' "$scratch/data/Level-1.xml" ||
    fail "the half's probability or the row's weight was not saved as typed"

kill -TERM $playing
wait $playing || fail "the game ended with status $?"
