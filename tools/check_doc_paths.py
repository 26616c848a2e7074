#!/usr/bin/env python3
"""Checks that every file and folder of the sources that the documents name exists.

Reads docs/*.md and every README.md: a name in backticks that starts with src/ or tools/, or with a folder of src/
(`board/online_play.h`, `screens/social/`), must be there; a bare file name of the sources (`facebook_helper.h`) must
be some file's, or be made by the build from a file of that name with .in added; a relative link must lead to a file.
Placeholders (NAME, PATH, *, ...) and blocks of code are not names.
Usage: check_doc_paths.py [ROOT]; prints each name that is missing and fails if there is one.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
skipped = {"build", "node_modules", ".git"}
names = {p.name for top in ("src", "tools", "tests", "bench", "cmake") for p in (root / top).rglob("*")}
names |= {name[:-3] for name in names if name.endswith(".in")}
folders = {p.name for p in (root / "src").iterdir() if p.is_dir()}
documents = sorted(root.glob("docs/*.md")) + sorted(
    p for p in root.rglob("README.md") if not skipped & set(p.relative_to(root).parts))
placeholder = re.compile(r"[*{}<>$()\[\]|=]|\.\.\.|://|\b[A-Z]{1,}\b(?![a-z])")

missing = 0
for document in documents:
    fenced = False
    for number, line in enumerate(document.read_text().splitlines(), 1):
        # What a block of code says is code, not names of files.
        if line.lstrip().startswith("```"):
            fenced = not fenced
        if fenced:
            continue
        named = [(name, False) for name in re.findall(r"`([^`\s]+)`", line)]
        named += [(name, True) for name in re.findall(r"\]\(([^)#\s]+)", line)]
        for name, linked in named:
            path = name.rstrip(".,:;")
            if placeholder.search(path) or path.startswith("."):
                if not (linked and path.startswith("..")):
                    continue
            first = path.split("/")[0]
            if linked:
                found = (document.parent / path).exists()
            elif first in ("src", "tools"):
                found = (root / path).exists()
            elif "/" in path and first in folders:
                found = (root / "src" / path).exists()
            elif "/" not in path and re.search(r"\.(h|cpp|sh|py|cmake)$", path):
                found = path in names
            else:
                continue
            if not found:
                print(f"{document.relative_to(root)}:{number}: {name} does not exist")
                missing += 1
if missing:
    sys.exit(f"{missing} names of files that do not exist")
