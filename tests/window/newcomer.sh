#!/usr/bin/env bash
# What a newcomer meets, in a window on a fresh data folder: the welcome, the title, the first level's lesson and its
# swap, the map, the shop, the settings and the sign-in sheet. Any error that the game logs on the way fails it, such
# as a batch of triangles that the graphics driver refused and so left out of the picture.
. "$(dirname "$0")/display.sh"
game=$1
# How many times longer than a plain build's each step may take, such as under the sanitizers.
pace=${2:-1}
. "$(dirname "$0")/game_window.sh"
log=$scratch/game.log
reports=$scratch/data/analytics.jsonl

swipe() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 \
        mousemove --window "$window" $((($1 + $3) / 2)) $((($2 + $4) / 2)) sleep 0.1 mousemove --window "$window" "$3" "$4" \
        sleep 0.1 mouseup 1
    sleep $((3 * pace))
}
# The screens that the game reports as it shows them.
shown() { grep -q "\"kind\":\"screen\",\"name\":\"$1\"" "$reports" 2>/dev/null; }
# Clicks until the game reports the screen: one that has just appeared takes no touches for a moment.
open_by_click() {
    for _ in 1 2 3 4; do
        click "$1" "$2" 3
        shown "$3" && return
    done
    fail "no $3 after clicking at $1, $2"
}
# The red, green and blue of a pixel of the display, as a number each.
channels() {
    local value
    value=$(pixel_at "$1" "$2")
    echo $((16#${value:0:2})) $((16#${value:2:2})) $((16#${value:4:2}))
}
light_at() {
    local red green blue
    read -r red green blue < <(channels "$1" "$2")
    [ $((red + green + blue)) -gt 384 ]
}
blue_at() {
    local red green blue
    read -r red green blue < <(channels "$1" "$2")
    [ "$blue" -gt $((red + 60)) ] && [ "$blue" -gt "$green" ]
}

open_window "$scratch/data" "$scratch/cloud" "$log"
click 200 442 3 # I agree
eventually shown main_screen
open_by_click 200 466 gameplay # Play, into the first level and its lesson
sleep $((5 * pace))
swipe 200 230 200 280 # the swap that the lesson shows, which makes a striped balloon
click 200 278 4       # which the next step of the lesson asks for
# The sky beside the board, once the lesson no longer dims it.
eventually light_at 10 150
eventually light_at 390 250

# Pause, quit and give up the level, back to the map; again if a touch came while the board took none.
for _ in 1 2 3 4; do
    click 35 558
    click 200 415
    click 137 398 4
    shown episode_screen && break
done
shown episode_screen || fail "no way from the first level back to the map"
open_by_click 360 560 shop_episode
click 346 88   # closed
click 35 565   # the menu
click 35 288 3 # its settings
eventually shown settings
click 200 262 3 # connect: the sign-in sheet, with its blue ribbon
eventually blue_at 120 90

close_window
if grep -E '^[0-9:.]+ error:' "$log"; then fail "the game logged errors on a newcomer's way"; fi
