# Sourced after display.sh by the window tests that play the game ($game, each step $pace times as long): its window is
# 400 by 600 pixels at the display's corner, and the places that the tests click are at that size.
pace=${pace:-1}

# open_window DATA_FOLDER CLOUD_FOLDER LOG
open_window() {
    "$game" --data-dir "$1" --cloud-dir "$2" --size 400x600 2>"$3" &
    playing=$!
    eventually find_window Puffmere
    xdotool windowmove --sync "$window" 0 0
    # The main screen takes its first touches once its content is in.
    eventually grep -q 'the social network' "$3"
    sleep $((3 * pace))
}
# click X Y [SECONDS to wait after it]
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep $((${3:-2} * pace))
}
close_window() {
    kill -TERM $playing
    wait $playing || fail "the game ended with status $?"
}
