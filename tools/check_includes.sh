#!/usr/bin/env bash
# Checks that each folder of the game includes only the folders that it may use, so that each can be read, built and
# tested with only the folders below it. The layers are those that src/CMakeLists.txt names for the build, read from
# the table that configuring writes (build/PRESET/layers/table.txt): a layer a line, with its folders and the layers
# that it uses; it may include from those and from what they use in turn, and a group's folders one another. A file
# lies in the layer of the nearest folder above it that a layer names.
# A folder shows one layer: no folder that a layer names lies inside another that one names.
# The engine knows nothing of the game, and only engine/sdl includes SDL.
# Usage: check_includes.sh [SRC_DIR [TABLE]]; prints each include that breaks the rule and fails if there is one.
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/..
src=$(readlink -f "${1:-$root/src}")
table=$(readlink -f "${2:-$root/build/release/layers/table.txt}")
if [ ! -f "$table" ]; then
    echo "$table does not exist: configure the build first (cmake --preset release)" >&2
    exit 2
fi
cd "$src"

files=$(find . \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | sort)
grep -H '^[[:space:]]*#[[:space:]]*include' $files |
    awk -v files="$files" -v table="$table" '
    BEGIN {
        n = split(files, list, "\n"); for (i = 1; i <= n; i++) exists[list[i]]
        while ((getline row < table) > 0) {
            split(row, field, "|")
            layer = field[1]; uses[layer] = field[3]
            k = split(field[2], folders, " ")
            for (i = 1; i <= k; i++) layerOf[folders[i]] = layer
        }
        close(table)
        if (!length(layerOf)) { print table " names no layers"; exit 2 }
        # A folder shows one layer: no layer'\''s folder lies inside another'\''s.
        for (inner in layerOf) for (outer in layerOf)
            if (inner != outer && index(inner "/", outer "/") == 1)
                report(inner, "is a folder of the layer " layerOf[inner] " inside " outer ", of the layer " layerOf[outer])
        for (layer in uses) { sees[layer, layer]; see(layer, layer) }
    }
    # Marks every layer below `layer` as one that `from` may include.
    function see(from, layer,    below, k, i) {
        k = split(uses[layer], below, " ")
        for (i = 1; i <= k; i++) { sees[from, below[i]]; see(from, below[i]) }
    }
    # The layer of the nearest folder above the file that a layer names.
    function tier(path,    folder) {
        if (path !~ /\//) return "root"
        for (folder = path; sub(/\/[^\/]*$/, "", folder); )
            if (folder in layerOf) return layerOf[folder]
        return "unknown"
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
