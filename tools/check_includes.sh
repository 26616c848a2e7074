#!/usr/bin/env bash
# Checks that each folder of the game includes only the folders that it may use, so that each can be read, built and
# tested with only the folders below it. The layers, as src/CMakeLists.txt names them for the build, each using those
# after its arrow and what they use in turn (a group's folders still include one another both ways):
#   engine; platform -> engine; prelude -> platform; locale -> prelude; core (app/core) -> locale; layout -> core;
#   level -> layout; editor -> level;
#   online (save, services, backend, events, tournaments less their screens/) -> level; social (less its screens/)
#   -> online; board -> social;
#   shop -> board; social/screens -> shop; screens -> social/screens; map -> screens;
#   backend/screens, events/screens and tournaments/screens (a layer each) -> map; tutorials -> map;
#   app (app/screens) -> tutorials, editor
# The engine knows nothing of the game, and only engine/sdl includes SDL.
# Usage: check_includes.sh [SRC_DIR]; prints each include that breaks the rule and fails if there is one.
set -euo pipefail
src=${1:-$(dirname "$(readlink -f "$0")")/../src}
cd "$src"

files=$(find . \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | sort)
grep -H '^[[:space:]]*#[[:space:]]*include' $files |
    awk -v files="$files" '
    BEGIN {
        n = split(files, list, "\n"); for (i = 1; i <= n; i++) exists[list[i]]
        uses["platform"] = "engine"; uses["prelude"] = "platform"; uses["locale"] = "prelude"; uses["core"] = "locale"
        uses["layout"] = "core"; uses["level"] = "layout"; uses["editor"] = "level"
        uses["online"] = "level"; uses["social"] = "online"; uses["board"] = "social"; uses["shop"] = "board"
        uses["social/screens"] = "shop"; uses["screens"] = "social/screens"; uses["map"] = "screens"
        uses["backend/screens"] = "map"; uses["events/screens"] = "map"; uses["tournaments/screens"] = "map"
        uses["tutorials"] = "map"; uses["app"] = "tutorials editor"
        for (layer in uses) see(layer, layer)
        for (layer in uses) sees[layer, layer]
        sees["engine", "engine"]
    }
    # Marks every layer below `layer` as one that `from` may include.
    function see(from, layer,    below, k, i) {
        k = split(uses[layer], below, " ")
        for (i = 1; i <= k; i++) { sees[from, below[i]]; see(from, below[i]) }
    }
    function tier(path) {
        if (path ~ /^engine\//) return "engine"
        if (path ~ /^platform\//) return "platform"
        if (path ~ /^prelude\//) return "prelude"
        if (path ~ /^locale\//) return "locale"
        if (path ~ /^app\/core\//) return "core"
        if (path ~ /^layout\//) return "layout"
        if (path ~ /^level\//) return "level"
        if (path ~ /^editor\//) return "editor"
        if (match(path, /^(backend|social|events|tournaments)\/screens\//)) return substr(path, 1, RLENGTH - 1)
        if (path ~ /^social\//) return "social"
        if (path ~ /^(save|services|backend|events|tournaments)\//) return "online"
        if (path ~ /^board\//) return "board"
        if (path ~ /^shop\//) return "shop"
        if (match(path, /^(screens|map)\//)) return substr(path, 1, RLENGTH - 1)
        if (path ~ /^tutorials\//) return "tutorials"
        if (path ~ /^app\/screens\//) return "app"
        if (path ~ /\//) return "unknown"
        return "root"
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
        if (to == "unknown" || to == "root" || from == "root") next
        if (!((from, to) in sees)) report(file, "includes \"" included "\", which its folder may not use")
    }
    END {
        if (failures) { print failures " includes point where they may not"; exit 1 }
    }'
