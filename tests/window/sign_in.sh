#!/usr/bin/env bash
# Two data folders on one cloud folder, each played in its own window: the first player signs in from the sign-in
# sheet with a name, the second folder picks that player from the sheet's list and gets the first one's level.
. "$(dirname "$0")/display.sh"
game=$1 drive=$2
# How many times longer than a plain build's each step may take, such as under the sanitizers.
pace=${3:-1}
cloud=$scratch/cloud

# The window is 400 by 600 pixels at the display's corner; the places below are the buttons' centres at that size.
open_window() {
    "$game" --data-dir "$scratch/$1" --cloud-dir "$cloud" --size 400x600 2>"$scratch/$1.log" &
    playing=$!
    eventually find_window Puffmere
    xdotool windowmove --sync "$window" 0 0
    # The main screen takes its first touches once its content is in.
    eventually grep -q 'the social network' "$scratch/$1.log"
    sleep $((3 * pace))
}
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep $((${3:-2} * pace))
}
close_window() {
    kill -TERM $playing
    wait $playing || fail "the game ended with status $?"
}
signed_in_as() { grep -Eq "\"name\": *\"$2\"" "$scratch/$1/social-session.json" 2>/dev/null; }
# What the driver reads of a data folder, without touching anything on it.
level_of() { echo state | "$drive" --data-dir "$scratch/$1" --cloud-dir "$cloud" 2>/dev/null | sed -n 's/.*"unlocked":\([0-9]*\).*/\1/p'; }

# Ann has played up to level 7 on her folder, and signs in from its main screen with her name.
echo "progress 7" | "$drive" --data-dir "$scratch/ann" --cloud-dir "$cloud" >/dev/null 2>&1 || fail "no progress for Ann"
open_window ann
click 35 565   # save progress
click 200 386  # sign in on this computer: the sheet
click 200 415 1
xdotool type --delay 100 Ann
click 200 470
eventually signed_in_as ann Ann
# Her first login makes her profile in the cloud within a few seconds.
sleep $((6 * pace))
close_window

# A new folder: past the consent, to the same sheet, where Ann is the first of the players of this computer.
open_window other
click 200 442  # agree
click 35 565
click 200 386
click 200 260
eventually signed_in_as other Ann
# The account check that brings her progress to this folder answers within a few seconds.
sleep $((6 * pace))
close_window
[ "$(level_of other)" = 7 ] || fail "the second folder stands at level $(level_of other), not at Ann's 7"
