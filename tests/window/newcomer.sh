#!/usr/bin/env bash
# What a newcomer meets, in a window on a fresh data folder: the welcome, the title, the first level's lesson and its
# swap, the map, the shop, the settings and the sign-in sheet. Any error that the game logs on the way fails it, such
# as a batch of triangles that the graphics driver refused and so left out of the picture.
. "$(dirname "$0")/display.sh"
game=$1
# How many times longer than a plain build's each step may take, such as under the sanitizers.
pace=${2:-1}
. "$(dirname "$0")/game_window.sh"
reports=$scratch/data/analytics.jsonl

# The swap of a balloon with the one below it, in steps that the board follows.
swipe() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 \
        mousemove --window "$window" "$1" $((($2 + $3) / 2)) sleep 0.1 mousemove --window "$window" "$1" "$3" \
        sleep 0.1 mouseup 1
}
# The screens that the game reports as it shows them.
shown() { grep -q "\"kind\":\"screen\",\"name\":\"$1\"" "$reports" 2>/dev/null; }
# What stands on the display, each told by a pixel or two of its own.
agreeing() { green_at 140 442; }                     # the welcome's "I agree"
on_main_screen() { pink_at 130 466; }                # its Play
swapping() { white_at 300 150; }                     # the lesson's first box, over the board
tapping() { white_at 60 200; }                       # the next one, of the striped balloon, over the board
playing_on() { light_at 35 558 && ! red_at 150 415; } # the board's pause button, with no box over it
paused() { red_at 150 415 && ! green_at 280 398; }   # the paused box's Quit
asked_to_quit() { green_at 280 398; }                # the box that asks, with its No
asked_or_given_up() { asked_to_quit || shown episode_screen; }
on_the_map() { light_at 360 560; }                   # the map's shop button, with nothing over it
in_the_shop() { shown shop_episode && ! on_the_map; }
in_the_menu() { white_at 30 233; }                   # its first row's icon
in_the_settings() { pink_at 120 90; }                # their ribbon
has_sky() { light_at 10 150 && light_at 390 250; }   # beside the board, once the lesson no longer dims it

open_window "$scratch/data" "$scratch/cloud" "$scratch/game.log"
eventually agreeing
retry "shown main_screen" agreeing click 200 442 0
eventually on_main_screen
retry "shown gameplay" on_main_screen click 200 466 0 # Play, into the first level and its lesson
eventually swapping
retry tapping swapping swipe 200 230 280 # the swap that the lesson shows, which makes a striped balloon
retry has_sky tapping click 200 278 0    # which the next step of the lesson asks for

# Pause, quit and give up the level, back to the map.
retry paused playing_on click 35 558 0
# On a busy machine the box that asks may take so long to come that Quit is touched again meanwhile, and that touch can
# land on its Yes: the map has come then, and the question is answered.
retry asked_or_given_up paused click 200 415 0
shown episode_screen || retry "shown episode_screen" asked_to_quit click 137 398 0
eventually on_the_map
retry in_the_shop on_the_map click 360 560 0
retry on_the_map in_the_shop click 346 88 0 # closed
retry in_the_menu on_the_map click 35 565 0
retry "shown settings" in_the_menu click 35 288 0
retry "blue_at 120 90" in_the_settings click 200 262 0 # connect: the sign-in sheet, with its blue ribbon

close_window
