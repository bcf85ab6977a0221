#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""Checks the arrows between the parts of the program against docs/HACKING.md.

Its layout table names each part (a folder that builds code) and what it
uses: other parts and Qt modules. The check reads what the compiler and CMake
use, not what the files look like: it configures the build tree once more,
with a query of CMake's file API and CMake's own link graph (--graphviz), and

- resolves every include of every file under a part's folder, sub-folders
  too, as the compiler does: "quoted" from the including file's folder
  first, then along the include folders compile_commands.json gives that
  file (or the part's other files), then along every include folder of the
  build, so that an include which does not build is named as well;
- takes a header found in Qt's include folders for its module (QtWidgets/...
  is Qt Widgets, QtGui/6.x.y/... Qt GuiPrivate);
- takes every link CMake itself resolved, wherever the CMakeLists.txt that
  wrote it lies and whatever variable named it;

and each include and link must reach the part itself, a part its row names,
or a Qt module its row names (or one that module is built on). The arrows
must point one way, every folder that builds a library or a program must be
in the table, and a part's targets build its own files only.

Usage: arrows.py SOURCE_DIR BUILD_DIR [CMAKE]
"""

import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

# A Qt module brings the modules it is built on (Platform: Qt's own usage
# requirements, which every Qt target carries).
QT_BELOW = {
    "Widgets": {"Gui", "Core"},
    "Gui": {"Core"},
    "DBus": {"Core"},
    "GuiPrivate": {"Gui", "Core", "CorePrivate"},
    "CorePrivate": {"Core"},
    "Core": {"Platform"},
}
# Folders whose code may use every part: they are not parts themselves.
UNCHECKED = {"tests", "bench", "build"}
# Where the layout table is, below the source folder.
TABLE = "docs/HACKING.md"
# The files whose includes are read.
SOURCES = {".h", ".hh", ".hpp", ".hxx", ".c", ".cc", ".cpp", ".cxx", ".inc", ".ipp", ".inl", ".tpp"}
# This check's own file-API client and output, in the build tree.
CLIENT = "client-vending-arrows"
OUTPUT = "arrows"

# An include: "quoted", <angled>, or by a macro.
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include(?:_next)?[ \t]*(?:"([^"\n]+)"|<([^>\n]+)>|(\S.*))',
                     re.MULTILINE)
# The nodes and edges of CMake's link graph.
NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"((?:[^"\\]|\\.)*)"\s*,\s*shape\s*=\s*(\w+)',
                  re.MULTILINE)
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"', re.MULTILINE)
QT_TARGET = re.compile(r"Qt6?::(\w+)$")
# The options that name an include folder, in the order the compiler searches them.
INCLUDE_OPTIONS = ("-iquote", "-I", "-isystem", "-idirafter")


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
        parts[folder] = (used, below(qt))
    return parts


def below(modules):
    """`modules` and every Qt module they are built on."""
    found = set()
    todo = list(modules)
    while todo:
        module = todo.pop()
        if module not in found:
            found.add(module)
            todo.extend(QT_BELOW.get(module, ()))
    return found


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


def inside(path, folder):
    """`path` relative to `folder` with slashes, or None when it lies outside."""
    try:
        return pathlib.PurePath(path).relative_to(folder).as_posix()
    except ValueError:
        return None


def configure(root, build, cmake):
    """Configures `build` once more, as it is, with this check's file-API query
    and the link graph; returns (the graph's file, CMake's output on failure)."""
    query = build / ".cmake/api/v1/query" / CLIENT
    query.mkdir(parents=True, exist_ok=True)
    (query / "codemodel-v2").touch()
    output = build / OUTPUT
    shutil.rmtree(output, ignore_errors=True)
    output.mkdir()
    graph = output / "links.dot"
    run = subprocess.run(
        [cmake, "-S", str(root), "-B", str(build), f"--graphviz={graph}",
         "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
    if run.returncode != 0 or not graph.exists():
        return graph, run.stdout
    return graph, None


class Build:
    """What CMake and the compiler make of the source tree, read from the build tree."""

    def __init__(self, root, build, graph):
        self.root = root
        self.build = build
        self.targets = {}  # name: target object of the file API
        self.folder = {}  # name: the folder whose CMakeLists.txt made it
        self._read_codemodel()
        self.links = self._read_graph(graph)
        self.includes = self._read_compile_commands()

    def _read_codemodel(self):
        reply = self.build / ".cmake/api/v1/reply"
        index = json.loads(max(reply.glob("index-*.json")).read_text(encoding="utf-8"))
        model = index["reply"][CLIENT]["codemodel-v2"]
        if "error" in model:
            raise RuntimeError(f"CMake's file API: {model['error']}")
        codemodel = json.loads((reply / model["jsonFile"]).read_text(encoding="utf-8"))
        for entry in codemodel["configurations"][0]["targets"]:
            target = json.loads((reply / entry["jsonFile"]).read_text(encoding="utf-8"))
            self.targets[target["name"]] = target
            self.folder[target["name"]] = target["paths"]["source"]

    @staticmethod
    def _read_graph(graph):
        """[(target, linked item)] for every link CMake resolved, direct ones only."""
        text = graph.read_text(encoding="utf-8")
        # A label is the target's name, and its aliases on lines of their own
        # (as newer CMakes write it).
        label = {node: name.split("\\n", 1)[0].replace('\\"', '"')
                 for node, name, _ in NODE.findall(text)}
        return sorted({(label[a], label[b]) for a, b in EDGE.findall(text)
                       if a in label and b in label})

    def _read_compile_commands(self):
        """{source file: [(option, include folder)]} as the compiler is told them."""
        commands = json.loads((self.build / "compile_commands.json").read_text(encoding="utf-8"))
        found = {}
        for entry in commands:
            words = entry.get("arguments") or shlex.split(entry["command"])
            folders = []
            index = 0
            while index < len(words):
                word = words[index]
                for option in INCLUDE_OPTIONS:
                    if word == option and index + 1 < len(words):
                        index += 1
                        folders.append((option, words[index]))
                        break
                    if word.startswith(option) and word != option:
                        folders.append((option, word[len(option):]))
                        break
                index += 1
            base = pathlib.Path(entry["directory"])
            folders = [(option, os.path.realpath(base / folder)) for option, folder in folders]
            found[os.path.realpath(base / entry["file"])] = folders
        return found

    def sources(self, name):
        """The real paths of a target's sources."""
        return [os.path.realpath(self.root / source["path"])
                for source in self.targets[name].get("sources", ())]

    def where(self, name, backtrace):
        """file:line of a node of a target's backtrace graph, or ''."""
        graph = self.targets[name].get("backtraceGraph")
        if backtrace is None or not graph:
            return ""
        node = graph["nodes"][backtrace]
        if "line" not in node:
            return ""
        return f" ({graph['files'][node['file']]}:{node['line']})"

    def linked_where(self, name, other):
        """Where `name`'s CMakeLists links the project target `other`, or ''."""
        for dependency in self.targets[name].get("dependencies", ()):
            if dependency["id"].split("::", 1)[0] == other:
                return self.where(name, dependency.get("backtrace"))
        return ""

    def qt_where(self, name, module):
        """Where `name` came to see the Qt module, by the module's define, or ''."""
        define = f"QT_{module.upper()}_LIB"
        for group in self.targets[name].get("compileGroups", ()):
            for entry in group.get("defines", ()):
                if entry["define"] == define:
                    return self.where(name, entry.get("backtrace"))
        return ""


class Resolver:
    """Finds an included file as the compiler would, and says whose it is."""

    def __init__(self, root, build, compiled, parts):
        self.root = os.path.realpath(root)
        self.build_dir = os.path.realpath(build.build)
        self.parts = parts
        # Every include folder of the build, in the order first met.
        self.everywhere = []
        for folders in compiled.values():
            for _, folder in folders:
                if folder not in self.everywhere:
                    self.everywhere.append(folder)
        # Qt's include root: the folder above QtCore.
        self.qt_root = next((os.path.dirname(folder) for folder in self.everywhere
                             if os.path.basename(folder) == "QtCore"), None)
        self.qt_modules = []
        if self.qt_root and os.path.isdir(self.qt_root):
            self.qt_modules = sorted(os.path.join(self.qt_root, name)
                                     for name in os.listdir(self.qt_root) if name.startswith("Qt"))

    def find(self, including, name, quoted, folders):
        """The real path of `name` included from `including`, or None."""
        search = []
        if quoted:
            search.append(os.path.dirname(including))
            search += [folder for option, folder in folders if option == "-iquote"]
        search += [folder for option, folder in folders if option in ("-I", "-isystem")]
        search += [folder for option, folder in folders if option == "-idirafter"]
        # What does not build is named all the same: where it would be found.
        search += self.everywhere + [self.root] + self.qt_modules
        for folder in search:
            candidate = os.path.join(folder, name)
            if os.path.isfile(candidate):
                return os.path.realpath(candidate)
        return None

    def owner(self, path):
        """("part", folder), ("qt", module), ("source", path) for a file of the
        source tree in no part, or None for the build's own and the system's."""
        if self.qt_root:
            relative = inside(path, os.path.realpath(self.qt_root))
            if relative and relative.startswith("Qt"):
                pieces = relative.split("/")
                module = pieces[0][2:]
                if len(pieces) > 2 and re.fullmatch(r"\d+\.\d+\.\d+", pieces[1]):
                    module += "Private"
                return ("qt", module)
        if inside(path, self.build_dir) is not None:
            return None
        relative = inside(path, self.root)
        if relative is None or relative.split("/")[0] == "build":
            return None
        part = part_of(relative, self.parts)
        return ("part", part) if part else ("source", relative)


def check_table(root, parts):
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
    return faults


def check_targets(root, build, parts):
    """Every folder that builds code has a row, and builds its own files only."""
    faults = []
    real_root = os.path.realpath(root)
    for name, target in sorted(build.targets.items()):
        folder = build.folder[name]
        if target["type"] == "UTILITY" or folder.split("/")[0] in UNCHECKED:
            continue
        if folder not in parts:
            shown = "the top folder" if folder == "." else f"{folder}/"
            faults.append(f"{shown} builds {name} but is not in {TABLE}'s table")
            continue
        for source in build.sources(name):
            relative = inside(source, real_root)
            if relative is None or inside(source, os.path.realpath(build.build)) is not None:
                continue
            if pathlib.PurePath(relative).suffix not in SOURCES:
                continue
            other = part_of(relative, parts)
            if other != folder:
                whose = f"{other}/'s" if other else "in no part"
                faults.append(f"{folder}/ builds {relative} into {name}: that file is {whose}")
    return faults


def check_links(build, parts):
    faults = []
    # A graph read wrong would let every link through: each part's targets are in it.
    named = {name for link in build.links for name in link}
    for name, target in sorted(build.targets.items()):
        if (target["type"] != "UTILITY" and part_of(build.folder[name], parts)
                and target.get("dependencies") and name not in named):
            faults.append(f"{name} links other targets, but CMake's link graph, as read, "
                          "does not name it")
    for name, item in build.links:
        if name not in build.targets or build.folder[name].split("/")[0] in UNCHECKED:
            continue
        folder = part_of(build.folder[name], parts)
        if folder is None:
            continue
        used, qt = parts[folder]
        if item in build.targets:
            other = part_of(build.folder[item], parts)
            if other == folder or other in used:
                continue
            why = f"{folder}/ does not use {other}/" if other else f"{build.folder[item]}/ is no part"
            faults.append(f"{folder}/ links {item} to {name}{build.linked_where(name, item)}: {why}")
            continue
        match = QT_TARGET.match(item)
        if not match or match.group(1) in {"moc", "uic", "rcc", "qmake"}:
            continue
        module = match.group(1)
        if module not in qt:
            faults.append(f"{folder}/ links {item} to {name}{build.qt_where(name, module)}: "
                          f"{folder}/ does not use Qt {module}")
    return faults


def check_includes(root, build, parts):
    faults = []
    real_root = pathlib.Path(os.path.realpath(root))
    build_dir = os.path.realpath(build.build)
    # The include folders of each compiled file, and of each part's targets.
    compiled = build.includes
    part_folders = {}
    file_folders = {}
    for name in build.targets:
        folder = part_of(build.folder[name], parts)
        flags = next((compiled[source] for source in build.sources(name) if source in compiled), None)
        if flags is None:
            continue
        if folder:
            part_folders.setdefault(folder, [])
            part_folders[folder] += [flag for flag in flags if flag not in part_folders[folder]]
        for source in build.sources(name):
            file_folders.setdefault(source, flags)
    resolver = Resolver(root, build, compiled, parts)

    for folder in sorted(parts):
        base = real_root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            real = os.path.realpath(path)
            if inside(real, build_dir) is not None:
                continue
            relative = path.relative_to(real_root).as_posix()
            if part_of(relative, parts) != folder:
                continue  # a deeper part's own
            used, qt = parts[folder]
            folders = compiled.get(real) or file_folders.get(real) or part_folders.get(folder, [])
            text = path.read_text(encoding="utf-8", errors="replace")
            for quoted, angled, other in INCLUDE.findall(text):
                if other:
                    faults.append(f"{relative} includes {other.strip()}: name the file, "
                                  "so that the arrows can be followed")
                    continue
                name = quoted or angled
                shown = f'"{name}"' if quoted else f"<{name}>"
                found = resolver.find(real, name, bool(quoted), folders)
                whose = resolver.owner(found) if found else None
                if whose is None:
                    continue
                kind, what = whose
                if kind == "part" and what != folder and what not in used:
                    faults.append(f"{relative} includes {shown}, {folder}/ does not use {what}/")
                elif kind == "qt" and what not in qt:
                    faults.append(f"{relative} includes {shown}, of Qt {what}: "
                                  f"{folder}/ does not use Qt {what}")
                elif kind == "source":
                    faults.append(f"{relative} includes {shown}, {what}, which is in no part")
    return faults


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.rsplit("Usage: ", 1)[1].strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    build_dir = pathlib.Path(sys.argv[2]).resolve()
    cmake = sys.argv[3] if len(sys.argv) == 4 else "cmake"
    parts = read_table(root / TABLE)
    faults = check_table(root, parts)

    if not (build_dir / "CMakeCache.txt").is_file():
        print(f"arrows: {build_dir} is no configured build tree (cmake --preset debug makes one)")
        return 2
    graph, failed = configure(root, build_dir, cmake)
    if failed is not None:
        print(failed)
        print(f"arrows: CMake did not configure {build_dir}")
        return 2
    build = Build(root, build_dir, graph)
    faults += check_targets(root, build, parts)
    faults += check_links(build, parts)
    faults += check_includes(root, build, parts)

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} arrow(s) crossed the wrong way")
        return 1
    print(f"{len(parts)} parts, {len(build.links)} links and every include along an arrow")
    return 0


if __name__ == "__main__":
    sys.exit(main())
