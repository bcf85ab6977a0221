#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Checks the arrows between the parts of the program against docs/HACKING.md.

Its layout table names each part (a folder that builds code) and
what it uses: other parts and Qt modules. Every project include in a part's
sources, and every library its CMakeLists.txt links, must be one of those;
the arrows must point one way; and every folder that builds a library or a
program must be in the table.

Usage: arrows.py SOURCE_DIR
"""

import pathlib
import re
import sys

# A Qt module brings the modules it is built on.
QT_BELOW = {"Widgets": {"Gui", "Core"}, "Gui": {"Core"}, "Core": set()}
# Folders whose code may use every part: they are not parts themselves.
UNCHECKED = {"tests", "bench", "build"}
# Where the layout table is, below the source folder.
TABLE = "docs/HACKING.md"

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
LINKS = re.compile(r"target_link_libraries\(([^)]*)\)", re.DOTALL)
TARGET = re.compile(r"(?:add_library|add_executable|qt_add_executable)\(\s*([\w-]+)")


def read_table(document):
    """{folder: (used folders, Qt modules)} from the layout table."""
    text = document.read_text(encoding="utf-8")
    section = text.split("## Layout of the code", 1)[1].split("\n## ", 1)[0]
    parts = {}
    for line in section.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not cells[0].startswith("`"):
            continue
        folder = cells[0].strip("`").rstrip("/")
        used = {name.rstrip("/") for name in re.findall(r"`([\w/]+/)`", cells[2])}
        qt = set(re.findall(r"Qt (\w+)", cells[2]))
        for module in list(qt):
            qt |= QT_BELOW.get(module, set())
        parts[folder] = (used, qt)
    return parts


def part_of(path, parts):
    """The part whose folder holds `path` (relative, with slashes), or None."""
    best = None
    for folder in parts:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def cycle(parts):
    """Folders that use each other in a ring, as a list, or None."""
    done = set()

    def visit(trail):
        for used in sorted(parts.get(trail[-1], (set(), set()))[0]):
            if used in trail:
                return trail[trail.index(used):] + [used]
            if used not in done:
                found = visit(trail + [used])
                if found:
                    return found
        done.add(trail[-1])
        return None

    for folder in sorted(parts):
        found = None if folder in done else visit([folder])
        if found:
            return found
    return None


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    parts = read_table(root / TABLE)
    faults = []
    if not parts:
        faults.append(f"{TABLE}: no layout table with a Uses column")

    for folder, (used, _) in parts.items():
        if not (root / folder).is_dir():
            faults.append(f"{TABLE}: {folder}/ is not a folder")
        for other in used - set(parts):
            faults.append(f"{TABLE}: {folder}/ uses {other}/, which is no part")
    ring = cycle(parts)
    if ring:
        faults.append(f"{TABLE}: the arrows go round: " + " -> ".join(ring))

    # Which part builds each target, and which folders build one at all.
    owner = {}
    for cmake in root.rglob("CMakeLists.txt"):
        folder = cmake.parent.relative_to(root).as_posix()
        if folder.split("/")[0] in UNCHECKED:
            continue
        targets = TARGET.findall(cmake.read_text(encoding="utf-8"))
        if targets and folder not in parts:
            faults.append(f"{folder}/ builds {', '.join(targets)} but is not in {TABLE}'s table")
        for target in targets:
            owner[target] = folder

    for folder, (used, qt) in sorted(parts.items()):
        base = root / folder
        if not base.is_dir():
            continue
        for source in sorted(base.iterdir()):
            if source.suffix not in {".h", ".cpp"}:
                continue
            name = source.relative_to(root).as_posix()
            for include in INCLUDE.findall(source.read_text(encoding="utf-8")):
                other = part_of(include, parts) if "/" in include else None
                if other and other != folder and other not in used:
                    faults.append(f"{name} includes {include}: {folder}/ does not use {other}/")
        cmake = base / "CMakeLists.txt"
        if not cmake.exists():
            continue
        for block in LINKS.findall(cmake.read_text(encoding="utf-8")):
            for word in block.split()[1:]:
                if word.startswith("Qt6::") and word[5:] not in qt:
                    faults.append(f"{folder}/CMakeLists.txt links {word}: {folder}/ does not use Qt {word[5:]}")
                other = owner.get(word)
                if other and other != folder and other not in used:
                    faults.append(f"{folder}/CMakeLists.txt links {word}: {folder}/ does not use {other}/")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} arrow(s) crossed the wrong way")
        return 1
    print(f"{len(parts)} parts, every include and link along an arrow")
    return 0


if __name__ == "__main__":
    sys.exit(main())
