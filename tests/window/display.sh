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

# The frame buffer's file ends in its pixels, four bytes each: pixel_at X Y gives one as rrggbb.
pixel_at() {
    local file=$scratch/Xvfb_screen0 value
    local offset=$(($(stat -c %s "$file") - 4 * (display_side * (display_side - $2) - $1)))
    value=$(od -An -tx4 -j $offset -N4 "$file")
    echo "${value: -6}"
}
pixel_is() { [ "$(pixel_at "$1" "$2")" = "$3" ]; }
