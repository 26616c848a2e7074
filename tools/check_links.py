#!/usr/bin/env python3
"""Checks that each layer's compiled code uses nothing that only a layer above it defines.

The include check sees what a file includes; this sees what its objects call. A header of a lower folder may declare a
class or a function whose code lies in a higher one, and every include of it then points downwards while the code
still reaches up. Reads the table of layers that configuring writes (layers/table.txt) and the objects of each
folder's target in the build, and names each symbol that an object of a layer needs and that only layers which that
layer may not use define.
Usage: check_links.py BUILD_DIR; fails if there is one.
"""
import collections
import json
import pathlib
import re
import subprocess
import sys

build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/release")
table = build / "layers" / "table.txt"
if not table.is_file():
    sys.exit(f"{table} does not exist: configure the build first")

uses, folders = {}, {}
for row in table.read_text().splitlines():
    name, named, used = row.split("|")
    uses[name], folders[name] = used.split(), named.split()


def visible(layer, seen=None):
    seen = set() if seen is None else seen
    if layer not in seen:
        seen.add(layer)
        for below in uses[layer]:
            visible(below, seen)
    return seen


# Only what the build compiles now: an object of a file that has moved or gone stays in the build folder.
commands = build / "compile_commands.json"
if not commands.is_file():
    sys.exit(f"{commands} does not exist: configure the build first")
compiled = set()
for entry in json.loads(commands.read_text()):
    output = re.search(r"\s-o\s+(\S+)", entry["command"])
    if output:
        compiled.add((pathlib.Path(entry["directory"]) / output.group(1)).resolve())

definers = collections.defaultdict(set)
needed = collections.defaultdict(dict)
objects = 0
for layer, named in folders.items():
    for folder in named:
        target = build / "src" / "CMakeFiles" / f"puffmere_{folder.replace('/', '_')}.dir"
        found = sorted(obj for obj in target.rglob("*.o") if obj.resolve() in compiled)
        objects += len(found)
        for start in range(0, len(found), 200):
            batch = [str(obj) for obj in found[start:start + 200]]
            # With more than one file, nm names each before its symbols.
            listing = subprocess.run(["nm", "-C", *batch, *([] if len(batch) > 1 else ["/dev/null"])],
                                     capture_output=True, text=True).stdout
            obj = None
            for line in listing.splitlines():
                if line.endswith(".o:") and not line.startswith(" "):
                    obj = pathlib.Path(line[:-1]).relative_to(target)
                elif line.lstrip().startswith("U "):
                    needed[layer].setdefault(line.lstrip()[2:], obj)
                elif line[17:18] and line[17:18] not in "Uw" and line[19:]:
                    definers[line[19:]].add(layer)
if not objects:
    sys.exit(f"{build} holds no objects of the game: build it first")

failures = 0
for layer in folders:
    allowed = visible(layer)
    for symbol, obj in sorted(needed[layer].items()):
        if definers.get(symbol) and not definers[symbol] & allowed:
            print(f"{obj.with_suffix('')}: {symbol} is defined in {', '.join(sorted(definers[symbol]))}, "
                  f"above the layer {layer}")
            failures += 1
if failures:
    sys.exit(f"{failures} uses of code above the layer that needs it")
