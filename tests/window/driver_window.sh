#!/usr/bin/env bash
# The driver's window, which the benchmark of the first wins plays in: the game's own window shows the frames that the
# driver runs, here into a level, through its first moves, to its win, the result screen and back to the map, and the
# game logs no error on the way.
. "$(dirname "$0")/display.sh"
drive=$1
pace=${2:-1}
. "$(dirname "$0")/game_window.sh"

log=$scratch/drive.log
printf '%s\n' window 'level 1' 'autoplay 2' state 'autoplay decided' settle state back settle state |
    timeout $((300 * pace)) "$drive" --data-dir "$scratch/data" --size 400x600 >"$scratch/answers" 2>"$log" &
driving=$!
eventually find_window Puffmere
xdotool windowmove --sync "$window" 0 0
# The level's moves and its pause button, once it has opened.
eventually pink_at 25 45
eventually pink_at 35 558
wait "$driving" || fail "the driver ended with status $?: $(tail -5 "$log")"
no_errors_in "$log"
[ "$(grep -c '"ok":true' "$scratch/answers")" = 10 ] || fail "the driver refused: $(cat "$scratch/answers")"
answer() { sed -n "$1p" "$scratch/answers"; }
[[ $(answer 4) == *'"screens":['*'"GamePlay"'* ]] || fail "no level is open: $(answer 4)"
[[ $(answer 5) == *'"outcome":"won"'* ]] || fail "the level was not won: $(answer 5)"
[[ $(answer 7) == *'"LevelComplete"'* ]] || fail "the win shows no result: $(answer 7)"
[[ $(answer 10) == *'"screens":['*'"EpisodeScreen"]'* ]] || fail "the result leads to no map: $(answer 10)"
