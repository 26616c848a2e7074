#!/usr/bin/env bash
# The level editor of a creator build in a real window, as a designer uses it: "Edit" on the main screen's launcher
# opens it, Ctrl+A in a field selects its text so that what is typed replaces it, a list's sideways bar brings the
# fields beyond its view into reach, a mystery row's fields stand in its half beside its caption, and "Save" writes
# the level; opened again on a level that it reads only in part, it says so over the page. Any error that the game
# logs on the way fails it.
. "$(dirname "$0")/display.sh"
game=$1
# How many times longer than a plain build's each step may take, such as under the sanitizers.
pace=${2:-1}
. "$(dirname "$0")/game_window.sh"
level=$scratch/data/Level-1.xml

# The main screen stands upright in the middle of the window, the launcher along its top; the editor's canvas of 480
# by 320 fills the window, half as large again. What stands on the display, each told by a pixel or two of its own:
welcomed() { green_at 330 353; }                        # the welcome's "I agree", over the main screen
in_the_editor() { light_at 50 165 && blue_at 480 330; } # the board, and its first page's "Candy"
in_the_candy() { ! pixel_is 630 358 000000; }           # the pieces' list
from_top() { ! pixel_is 420 270 000000; }               # the list of the rows that fall from the top
in_the_extras() { blue_at 337 22; }                     # "ColorSuck"
in_the_mystery() { blue_at 680 450; }                   # its "Menu"
shows_field() { pixel_is "$1" "$2" 1c2e48; }
# A toggle's tick, in its box left of X Y.
ticked() { (($(along $(($1 - 12)) "$2" 20 'blue > 200 && green > 120 && red < 100') > 0)); }
# How wide the selected text of the field at X Y is: a character is 8 pixels. The widest line of its colour counts, as
# the pointer stands over a part of it.
selection_width() {
    local y widest=0 width
    for ((y = $2 - 9; y <= $2 + 12; y++)); do
        width=$(along $(($1 - 40)) $y 80 'blue > 110 && blue < 180 && red < 60')
        ((width <= widest)) || widest=$width
    done
    echo "$widest"
}
selected() { (($(selection_width "$1" "$2") > 0)); }
selected_as() { (($(selection_width "$1" "$2") == 8 * $3)); }
saved() { grep -q "$1" "$level" 2>/dev/null; }
not() { ! "$@"; }

# retype X Y TEXT: TEXT in place of what the field there holds. A field takes keys only from the picture after the one
# that it was clicked in, and a click elsewhere in the picture that takes the typing loses it, so each step waits for
# the field to show that it was taken: its old text selected, then none, then all of TEXT.
select_all() {
    click "$1" "$2" 0
    sleep 0.3
    xdotool key ctrl+a
}
retype() {
    retry "selected $1 $2" true select_all "$1" "$2"
    xdotool type "$3"
    eventually not selected "$1" "$2"
    retry "selected_as $1 $2 ${#3}" true xdotool key ctrl+a
}
# The bar's handle, along the view's foot, dragged to the right: the picture after each move shows the handle where
# the pointer took it, and only then does the pointer move on.
grabbed_at() { colour_at "$1" 411 'red > 120'; }
drag_the_bar() {
    xdotool mousemove 345 411 mousedown 1
    eventually grabbed_at 340
    xdotool mousemove 381 411
    eventually grabbed_at 410
    xdotool mouseup 1
    eventually not grabbed_at 410
}
save_to_show() { retry "saved $1" true click 451 52 0; }

open_window "$scratch/data" "$scratch/cloud" "$scratch/game.log" 720x480
eventually welcomed
retry in_the_editor "not in_the_editor" click 374 10 0 # Edit
retype 513 202 6                                       # the number of moves, 25 in a new level
save_to_show '<NoOfMoves>6</NoOfMoves>'

# A from-top row's count lies right of its narrow view, which its sideways bar brings into sight.
retry in_the_candy in_the_editor click 435 330 0
retry from_top "not ticked 367 205" click 367 205 0
retry "ticked 345 255" "not ticked 345 255" click 345 255 0 # the first row, "Rainbow"
drag_the_bar
eventually shows_field 440 262
retype 427 255 4                                 # its count
retry in_the_editor in_the_candy click 435 442 0 # Menu
save_to_show '<Counts>4</Counts>'

# A mystery row's weight and count stand beside its caption in its half, reached without scrolling sideways.
retry in_the_extras in_the_editor click 435 442 0
retry in_the_mystery in_the_extras click 82 60 0 # MysteryObj
retry "shows_field 310 25" "not shows_field 310 25" click 12 18 0 # "Positive Probablity", and its probability beside it
retype 292 18 60
xdotool mousemove 150 200 # over the good half, whose wheel steps are two rows
for _ in $(seq 13); do xdotool click 5; done
# The list's handle reaches that far only once every step has been taken: "Blue Move" is then the first row in sight.
eventually colour_at 351 187 'red > 60'
retry "shows_field 245 55" "not ticked 12 48" click 12 48 0 # "Blue Move", and its fields beside it
retype 237 48 30                                            # its weight
retype 321 48 5                                             # its count
retry in_the_extras in_the_mystery click 645 450 0          # Menu
retry in_the_editor in_the_extras click 435 442 0           # Menu
save_to_show '<blueMoveCount>5</blueMoveCount>'
saved '<posMysterySurprise>26</posMysterySurprise>' ||
    fail "the saved level chose other mystery rows: $(grep -o '<posMystery[^/]*' "$level")"
saved '<PosMysteryProb>60</PosMysteryProb>' && saved '<posMysterySurpriseProb>30</posMysterySurpriseProb>' ||
    fail "the half's probability or the row's weight was not saved as typed"
close_window

# A level that the editor reads only in part says so as the editor first opens, in a window that stands over the
# page's controls, "Del Col" among them, rather than behind them.
printf '<Level><Block><BlockTag>46,46</BlockTag>' >"$level"
open_window "$scratch/data" "$scratch/cloud" "$scratch/game.log" 720x480
eventually welcomed
told() { blue_at 560 368 && pixel_is 300 300 0e0e0e; } # its "Ok", and its ground beside the words
retry told welcomed click 374 10 0                     # Edit
sleep $((2 * pace))
not blue_at 135 135 || fail "the editor's messages lie behind its page's controls"
close_window
