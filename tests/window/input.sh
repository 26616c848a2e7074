#!/usr/bin/env bash
# Works the probe's window as a player would, and looks at the display for each effect.
. "$(dirname "$0")/display.sh"

# The graphics driver, like other libraries, may take the home from the password database rather than from HOME.
# Where this machine gives private mounts, the probe runs under a password database whose home is an empty folder of
# this test's, which must stay empty.
passwd_home=$scratch/passwd-home
mkdir "$passwd_home"
if unshare -rm true 2>/dev/null; then
    echo "root:x:0:0::$passwd_home:/bin/sh" >"$scratch/passwd"
    unshare -rm sh -c 'mount --bind "$0" /etc/passwd && exec "$1"' "$scratch/passwd" "$1" 2>"$scratch/probe.log" &
else
    "$1" 2>"$scratch/probe.log" &
fi
probe=$!
eventually find_window Probe
xdotool windowmove --sync "$window" 0 0
eventually pixel_is 270 430 ff0000
eventually pixel_is 50 50 ffffff

xdotool mousemove 270 430 click 1
eventually pixel_is 270 430 00ff00
sleep 0.3
pixel_is 270 430 00ff00 || fail "one click was taken as more than one tap"

xdotool windowsize "$window" 720 480
eventually pixel_is 670 430 00ff00
eventually pixel_is 270 430 ffffff

xdotool windowfocus --sync "$window" key Escape
eventually pixel_is 670 430 0000ff

xdotool mousemove 670 430 click 1
eventually pixel_is 670 430 00ff00

# Without a window manager, unmapping is as near as it gets to minimising. Minimised, the probe waits for events
# instead of drawing frames: it spends almost no processor time. The atlas pages that it had begun to decode ahead of
# their use are still finished, which takes longer the busier the machine is, so the probe has as long as a busy machine
# may take to fall quiet; one that went on drawing frames never would.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$probe/stat"; }
quiet_for_a_second() {
    local before
    before=$(cpu_ticks)
    sleep 1
    spent=$(($(cpu_ticks) - before))
    [ "$spent" -le 5 ]
}
xdotool windowunmap --sync "$window"
for _ in $(seq 60); do quiet_for_a_second && break; done
[ "$spent" -le 5 ] || fail "the minimised probe still spent $spent ticks a second after a minute"
xdotool windowmap --sync "$window" windowmove "$window" 0 0
eventually pixel_is 670 430 ffff00

stop $probe "$scratch/probe.log"
[ -z "$(ls -A "$passwd_home")" ] || fail "the probe wrote into the home of the password database: $(find "$passwd_home")"
