# Sourced by the window tests: starts a virtual display whose pixels can be read, and tidies up afterwards.
set -euo pipefail

scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$scratch"' EXIT

# The games that these tests start keep to the scratch folder, whatever they fall back to. The cache's folder is named
# too: the graphics driver keeps its shaders in the password database's home unless XDG_CACHE_HOME says otherwise.
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/.local/share XDG_CONFIG_HOME=$scratch/home/.config
export XDG_CACHE_HOME=$scratch/home/.cache
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

fail() { echo "FAILED: $*"; exit 1; }

# Fails on what a program that ran soundly never writes to its log: a line at the error level, or a sanitizer's report.
no_errors_in() {
    local found
    if found=$(grep -E '^[0-9:.]+ (error|critical):|Sanitizer|runtime error' "$1"); then
        fail "$(basename "$1") tells of errors:"$'\n'"$(head -20 <<<"$found")"
    fi
}
# stop PROGRAM LOG: ends a program that the test started, which must end well and log no error.
stop() {
    local status=0
    kill -TERM "$1"
    wait "$1" || status=$?
    no_errors_in "$2"
    ((status == 0)) || fail "the program ended with status $status, its log ending in:"$'\n'"$(tail -5 "$2")"
}

# Waits for a command to hold, as long as a busy machine may take: a minute, or as many as the pace of a slower build
# asks for, such as under the sanitizers.
eventually() {
    local deadline=$((SECONDS + 60 * ${pace:-1}))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$*"
        sleep 0.1
    done
}

display_side=800
Xvfb -displayfd 3 -screen 0 ${display_side}x${display_side}x24 -fbdir "$scratch" -noreset 3>"$scratch/number" 2>/dev/null &
eventually test -s "$scratch/number"
DISPLAY=:$(cat "$scratch/number")
export DISPLAY SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
# The graphics driver keeps what it allocates until the process ends.
export ASAN_OPTIONS=detect_leaks=0

find_window() { window=$(xdotool search --onlyvisible --name "^$1\$"); }

# The frame buffer's file ends in its pixels, four bytes each, of blue, green and red first: offset_of X Y gives where
# one begins, pixel_at X Y the pixel as rrggbb.
offset_of() { echo $(($(stat -c %s "$scratch/Xvfb_screen0") - 4 * (display_side * (display_side - $2) - $1))); }
pixel_at() {
    local value
    value=$(od -An -tx4 -j "$(offset_of "$1" "$2")" -N4 "$scratch/Xvfb_screen0")
    echo "${value: -6}"
}
pixel_is() { [ "$(pixel_at "$1" "$2")" = "$3" ]; }
