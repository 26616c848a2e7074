#!/usr/bin/env bash
# The driver's window, which the benchmark of the first wins plays in: the game's own window shows the frames that the
# driver runs, here into a level and through its first moves, and the game logs no error on the way.
. "$(dirname "$0")/display.sh"
drive=$1
pace=${2:-1}
. "$(dirname "$0")/game_window.sh"

log=$scratch/drive.log
printf '%s\n' window 'level 1' 'autoplay 2' state |
    timeout $((120 * pace)) "$drive" --data-dir "$scratch/data" --size 400x600 >"$scratch/answers" 2>"$log" &
driving=$!
eventually find_window Puffmere
xdotool windowmove --sync "$window" 0 0
# The level's moves and its pause button, once it has opened.
eventually pink_at 25 45
eventually pink_at 35 558
wait "$driving" || fail "the driver ended with status $?: $(tail -5 "$log")"
no_errors_in "$log"
[ "$(grep -c '"ok":true' "$scratch/answers")" = 4 ] || fail "the driver refused: $(cat "$scratch/answers")"
grep -q '"screens":\[[^]]*"GamePlay"' "$scratch/answers" || fail "no level is open: $(tail -1 "$scratch/answers")"
