#!/usr/bin/env bash
# Checks that the picture of the layers in docs/architecture.md draws the build's layers as they are: a box for each
# layer, named by the layer, and an arrow for each layer that another uses, and no other arrow. The build names each
# layer after those it uses, so an arrow that the table holds never runs back up.
# Usage: check_layers_drawn.sh [DOC [TABLE]]; prints what differs and fails if anything does.
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/..
doc=${1:-$root/docs/architecture.md}
table=${2:-$root/build/release/layers/table.txt}
if [ ! -f "$table" ]; then
    echo "$table does not exist: configure the build first (cmake --preset release)" >&2
    exit 2
fi

# The arrows of the picture, "from to" a line: the first mermaid block's lines `from[...] --> to`.
drawn=$(awk '
    /^```mermaid/ { inside = 1; next }
    inside && /^```/ { exit }
    inside && /-->/ {
        line = $0; sub(/^[[:space:]]+/, "", line)
        from = line; sub(/[^A-Za-z0-9_].*/, "", from)
        to = line; sub(/.*-->[[:space:]]*/, "", to); sub(/[^A-Za-z0-9_].*/, "", to)
        print from " " to
    }' "$doc" | sort -u)
boxes=$(awk '
    /^```mermaid/ { inside = 1; next }
    inside && /^```/ { exit }
    inside {
        n = split($0, part, /-->/)
        for (i = 1; i <= n; i++) { box = part[i]; sub(/^[[:space:]]+/, "", box); sub(/[^A-Za-z0-9_].*/, "", box); if (box != "" && box != "flowchart") print box }
    }' "$doc" | sort -u)
built=$(awk -F'|' '{ n = split($3, used, " "); for (i = 1; i <= n; i++) print $1 " " used[i] }' "$table" | sort -u)
layers=$(cut -d'|' -f1 "$table" | sort -u)

failed=0
while read -r arrow; do
    [ -n "$arrow" ] || continue
    echo "$doc: the arrow ${arrow/ / --> } is not one of the build's layers"
    failed=1
done < <(comm -23 <(echo "$drawn") <(echo "$built"))
while read -r arrow; do
    [ -n "$arrow" ] || continue
    echo "$doc: no arrow ${arrow/ / --> }, though the build's layer ${arrow%% *} uses ${arrow#* }"
    failed=1
done < <(comm -13 <(echo "$drawn") <(echo "$built"))
while read -r layer; do
    [ -n "$layer" ] || continue
    echo "$doc: no box for the layer $layer"
    failed=1
done < <(comm -13 <(echo "$boxes") <(echo "$layers"))
exit $failed
