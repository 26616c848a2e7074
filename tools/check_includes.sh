#!/usr/bin/env bash
# Checks that the game's includes point downwards, so that each folder can be read, built and tested with only the
# folders below it. The layers, as src/CMakeLists.txt names them for the build:
#   app/screens, map, screens, shop, tutorials, and the screens/ of the online folders  ->  board  ->  level, save,
#   services, editor and the online folders less their screens/  ->  app/core, locale  ->  platform  ->  engine
# The engine knows nothing of the game, and only engine/sdl includes SDL.
# Usage: check_includes.sh [SRC_DIR]; prints each include that breaks the rule and fails if there is one.
set -euo pipefail
src=${1:-$(dirname "$(readlink -f "$0")")/../src}
cd "$src"

files=$(find . \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | sort)
grep -H '^[[:space:]]*#[[:space:]]*include' $files |
    awk -v files="$files" '
    BEGIN { n = split(files, list, "\n"); for (i = 1; i <= n; i++) exists[list[i]] }
    function tier(path) {
        if (path ~ /^engine\//) return 0
        if (path ~ /^platform\//) return 1
        if (path ~ /^(app\/core|locale)\//) return 2
        if (path ~ /^(backend|social|events|tournaments)\/screens\//) return 5
        if (path ~ /^(level|save|services|backend|social|events|tournaments|editor)\//) return 3
        if (path ~ /^board\//) return 4
        if (path ~ /^(screens|map|shop|tutorials|app\/screens)\//) return 5
        if (path ~ /\//) return "unknown"
        return 6
    }
    function report(file, why) { print file ": " why; failures++ }
    {
        file = $0; sub(/:.*/, "", file)
        line = substr($0, length(file) + 2)
        from = tier(file)
        if (from == "unknown") { if (!(file in placeless)) report(file, "lies in a folder that has no place in the layers"); placeless[file]; next }
        if (match(line, /<[^>]*>/)) {
            included = substr(line, RSTART + 1, RLENGTH - 2)
            if (included ~ /^SDL/ && file !~ /^engine\/sdl\//) report(file, "includes <" included ">; only engine/sdl may")
            next
        }
        if (!match(line, /"[^"]*"/)) next
        included = substr(line, RSTART + 1, RLENGTH - 2)
        # Only the game'\''s own folders count, not the files beside the includer.
        if (!(included in exists)) next
        to = tier(included)
        if (to == "unknown" || to == 6) next
        if (to > from) report(file, "includes \"" included "\", which lies above it")
    }
    END {
        if (failures) { print failures " includes point upwards"; exit 1 }
    }'
