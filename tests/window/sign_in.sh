#!/usr/bin/env bash
# Two data folders on one cloud folder, each played in its own window: the first player signs in from the sign-in
# sheet with a name, the second folder picks that player from the sheet's list and gets the first one's level.
. "$(dirname "$0")/display.sh"
game=$1 drive=$2
# How many times longer than a plain build's each step may take, such as under the sanitizers.
pace=${3:-1}
. "$(dirname "$0")/game_window.sh"
cloud=$scratch/cloud

open_folder() { open_window "$scratch/$1" "$cloud" "$scratch/$1.log"; }
signed_in_as() { grep -Eq "\"name\": *\"$2\"" "$scratch/$1/social-session.json" 2>/dev/null; }
# What the driver reads of a data folder, without touching anything on it.
level_of() { echo state | "$drive" --data-dir "$scratch/$1" --cloud-dir "$cloud" 2>/dev/null | sed -n 's/.*"unlocked":\([0-9]*\).*/\1/p'; }

# Ann has played up to level 7 on her folder, and signs in from its main screen with her name.
echo "progress 7" | "$drive" --data-dir "$scratch/ann" --cloud-dir "$cloud" >/dev/null 2>&1 || fail "no progress for Ann"
open_folder ann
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
open_folder other
click 200 442  # agree
click 35 565
click 200 386
click 200 260
eventually signed_in_as other Ann
# The account check that brings her progress to this folder answers within a few seconds.
sleep $((6 * pace))
close_window
[ "$(level_of other)" = 7 ] || fail "the second folder stands at level $(level_of other), not at Ann's 7"
