# Sourced after display.sh by the window tests that play the game ($game, each step $pace times as long): its window is
# 400 by 600 pixels unless a test asks for another size, at the display's corner, and the places that the tests click
# are at that size.
pace=${pace:-1}

# open_window DATA_FOLDER CLOUD_FOLDER LOG [SIZE]
open_window() {
    "$game" --data-dir "$1" --cloud-dir "$2" --size "${4:-400x600}" 2>"$3" &
    playing=$! playing_log=$3
    eventually find_window Puffmere
    xdotool windowmove --sync "$window" 0 0
}
# click X Y [SECONDS to wait after it]
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep $((${3:-2} * pace))
}
# retry UNTIL WHILE ACTION...: does ACTION until the command UNTIL holds. A screen that has just come takes no touches
# for a moment, and a busy machine is slow to show what a touch did, so ACTION comes again after a while without UNTIL,
# but only while the command WHILE says that what it is for still stands, lest it touch the screen that came instead.
# UNTIL and WHILE are a command and its words in one string each.
retry() {
    local until=$1 while=$2 deadline=$((SECONDS + 60 * pace)) last=$SECONDS
    shift 2
    "$@"
    until $until; do
        ((SECONDS < deadline)) || fail "$until, after $*"
        if ((SECONDS - last >= 4 * pace)) && $while; then
            "$@"
            last=$SECONDS
        fi
        sleep 0.1
    done
}
# Closes the window as a player does; the game must end well, and without an error in its log.
close_window() { stop "$playing" "$playing_log"; }

# The red, green and blue of a pixel of the display, as a number each.
channels() {
    local value
    value=$(pixel_at "$1" "$2")
    echo $((16#${value:0:2})) $((16#${value:2:2})) $((16#${value:4:2}))
}
# colour_at X Y TEST: TEST is arithmetic on red, green and blue.
colour_at() {
    local red green blue
    read -r red green blue < <(channels "$1" "$2")
    (($3))
}
# along X Y LENGTH TEST: how many pixels of the row that starts at X Y, LENGTH long, pass TEST, as colour_at's.
along() {
    od -An -v -tu1 -w4 -j "$(offset_of "$1" "$2")" -N $((4 * $3)) "$scratch/Xvfb_screen0" |
        awk "{ red = \$3; green = \$2; blue = \$1 } $4 { count++ } END { print count + 0 }"
}
light_at() { colour_at "$1" "$2" 'red + green + blue > 384'; }
white_at() { colour_at "$1" "$2" 'red > 232 && green > 232 && blue > 224'; }
red_at() { colour_at "$1" "$2" 'red > green + 100 && red > blue + 80'; }
green_at() { colour_at "$1" "$2" 'green > red + 60 && green > blue + 60'; }
pink_at() { colour_at "$1" "$2" 'red > green + 100 && blue > green + 40'; }
blue_at() { colour_at "$1" "$2" 'blue > red + 60 && blue > green'; }
