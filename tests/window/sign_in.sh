#!/usr/bin/env bash
# Two data folders on one cloud folder, each played in its own window: the first player signs in from the sign-in
# sheet with a name, the second folder picks that player from the sheet's list and gets the first one's level. An error
# that either window or the driver logs fails it.
. "$(dirname "$0")/display.sh"
game=$1 drive=$2
# How many times longer than a plain build's each step may take, such as under the sanitizers.
pace=${3:-1}
. "$(dirname "$0")/game_window.sh"
cloud=$scratch/cloud

open_folder() { open_window "$scratch/$1" "$cloud" "$scratch/$1.log"; }
signed_in_as() { grep -Eq "\"name\": *\"$2\"" "$scratch/$1/social-session.json" 2>/dev/null; }
# What the driver reads of a data folder, without touching anything on it.
level_of() {
    echo state | "$drive" --data-dir "$scratch/$1" --cloud-dir "$cloud" 2>"$scratch/drive.log" |
        sed -n 's/.*"unlocked":\([0-9]*\).*/\1/p'
}
# The same of a copy of a folder that a window plays on, offline, so that neither the window nor the cloud sees it.
level_now_of() {
    rm -rf "$scratch/peek"
    cp -a "$scratch/$1" "$scratch/peek"
    echo state | "$drive" --data-dir "$scratch/peek" --offline 2>/dev/null | sed -n 's/.*"unlocked":\([0-9]*\).*/\1/p'
}
holds_level() { [ "$(level_now_of "$1")" = "$2" ]; }
# Whether the cloud holds a profile of the player that a folder signed in as, at that level: read as another program
# reads the cloud's tables, which leaves the game's writes to them as they are.
profile_in_cloud() {
    python3 - "$cloud/tables.sqlite" "$scratch/$1/social-session.json" "$2" <<'EOF'
import json, sqlite3, sys

tables, session, level = sys.argv[1:]
try:
    player = json.load(open(session))["id"]
    rows = sqlite3.connect(f"file:{tables}?mode=ro", uri=True).execute(
        "SELECT item FROM items WHERE tbl = 'pf_userprofile'")
    profiles = [json.loads(item) for (item,) in rows]
except (OSError, KeyError, ValueError, sqlite3.Error):
    sys.exit(1)
sys.exit(not any(p.get("FB_Id") == {"S": player} and p.get("LastUnlockedLevel") == {"N": level} for p in profiles))
EOF
}

# What stands on the display, each told by a pixel or two of its own.
agreeing() { green_at 140 442; }        # the welcome's "I agree"
on_main_screen() { pink_at 130 466; }   # its Play
saving() { blue_at 100 386; }           # the box that offers to save progress, with its button to sign in
on_the_sheet() { blue_at 120 90; }      # the sign-in sheet's ribbon
# The name in the sheet's field: more of its purple along the middle of the white field than a caret has.
named() { (($(along 110 412 180 'red + green + blue < 450') >= 6)); }
name_it() {
    click 200 415 1
    xdotool type --delay 100 "$1"
}

# Ann has played up to level 7 on her folder, and signs in from its main screen with her name.
echo "progress 7" | "$drive" --data-dir "$scratch/ann" --cloud-dir "$cloud" >/dev/null 2>"$scratch/drive.log" ||
    fail "no progress for Ann: $(cat "$scratch/drive.log")"
open_folder ann
eventually on_main_screen
retry saving on_main_screen click 35 565 0    # save progress
retry on_the_sheet saving click 200 386 0     # sign in on this computer: the sheet
retry named on_the_sheet name_it Ann
retry "signed_in_as ann Ann" on_the_sheet click 200 470 0
# Her first login makes her profile in the cloud.
eventually profile_in_cloud ann 7
close_window

# A new folder: past the consent, to the same sheet, where Ann is the first of the players of this computer.
open_folder other
eventually agreeing
retry on_main_screen agreeing click 200 442 0
retry saving on_main_screen click 35 565 0
retry on_the_sheet saving click 200 386 0
retry "signed_in_as other Ann" on_the_sheet click 200 260 0
# The account check brings her progress to this folder, which keeps it once the window is closed.
eventually holds_level other 7
close_window
level=$(level_of other)
no_errors_in "$scratch/drive.log"
[ "$level" = 7 ] || fail "the second folder stands at level $level, not at Ann's 7"
