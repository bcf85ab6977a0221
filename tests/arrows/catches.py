#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
"""arrows.py catches every way round an arrow: each case below crosses one in
a copy of the source tree (an include written another way, a file in a
sub-folder, a link from another CMakeLists.txt or through a variable), and
arrows.py must fail on it, naming that crossing; on the copy as it is, it
must pass. One build tree, configured once, serves every case: arrows.py
configures it again as it checks, which is all the link graph and
compile_commands.json need.

Usage: catches.py SOURCE_DIR [CMAKE]
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ARROWS = HERE / "arrows.py"

# The first include of core/vending.cpp, after which a case adds one.
VENDING = '#include "core/vending.h"\n'
# The link display/CMakeLists.txt makes.
DISPLAY_LINK = "target_link_libraries(vending_display PUBLIC vending_core)\n"

# (what the case does, [(file, text to replace or None to add the file, new text)],
#  what arrows.py must say)
CASES = [
    # Includes the compiler finds another way than by the folder's path.
    ("core includes display's header by a relative path",
     [("core/vending.cpp", VENDING, VENDING + '#include "../display/display.h"\n')],
     'core/vending.cpp includes "../display/display.h", core/ does not use display/'),
    ("core includes display's header in angle brackets",
     [("core/vending.cpp", VENDING, VENDING + "#include <display/display.h>\n")],
     "core/vending.cpp includes <display/display.h>, core/ does not use display/"),
    ("the title bar includes display's header, which its link to a11y/ lets it see",
     [("panel/chrome/titlebar.cpp", '#include "panel/chrome/titlebar.h"\n',
       '#include "panel/chrome/titlebar.h"\n#include <display/display.h>\n')],
     "panel/chrome/titlebar.cpp includes <display/display.h>, panel/chrome/ does not use display/"),
    ("core includes a widget header by its module's path",
     [("core/vending.h", '#include "core/coins.h"\n',
       '#include "core/coins.h"\n#include <QtWidgets/QWidget>\n')],
     "core/vending.h includes <QtWidgets/QWidget>, of Qt Widgets: core/ does not use Qt Widgets"),
    ("display includes a widget header by its class name",
     [("display/display.h", "#pragma once\n", "#pragma once\n#include <QWidget>\n")],
     "display/display.h includes <QWidget>, of Qt Widgets: display/ does not use Qt Widgets"),
    ("core includes a widget header through a macro",
     [("core/vending.cpp", VENDING,
       VENDING + "#define VM_PEEK <QtWidgets/QWidget>\n#include VM_PEEK\n")],
     "core/vending.cpp includes VM_PEEK: name the file"),
    ("a header in a sub-folder of core includes a widget header",
     [("core/detail/peek.h", None, "#pragma once\n#include <QtWidgets/QPushButton>\n")],
     "core/detail/peek.h includes <QtWidgets/QPushButton>, of Qt Widgets: "
     "core/ does not use Qt Widgets"),
    # Links made where the part's own CMakeLists.txt does not show them.
    ("the top CMakeLists.txt links widgets to core",
     [("CMakeLists.txt", "add_subdirectory(app)\n",
       "add_subdirectory(app)\ntarget_link_libraries(vending_core PUBLIC Qt6::Widgets)\n")],
     "core/ links Qt6::Widgets to vending_core (CMakeLists.txt:"),
    ("panel/CMakeLists.txt links the artwork to display",
     [("panel/CMakeLists.txt", "add_subdirectory(art)\n",
       "add_subdirectory(art)\ntarget_link_libraries(vending_display PRIVATE vending_art)\n")],
     "display/ links vending_art to vending_display (panel/CMakeLists.txt:"),
    ("display links widgets through a variable",
     [("display/CMakeLists.txt", DISPLAY_LINK,
       "set(display_uses vending_core Qt6::Widgets)\n"
       "target_link_libraries(vending_display PUBLIC ${display_uses})\n")],
     "display/ links Qt6::Widgets to vending_display"),
    # What builds where, and the table itself.
    ("core builds a file of display's",
     [("core/CMakeLists.txt", "    vending.cpp vending.h\n",
       "    vending.cpp vending.h\n    ../display/characters.cpp\n")],
     "core/ builds display/characters.cpp into vending_core: that file is display/'s"),
    ("a sub-folder of core builds a library of its own",
     [("core/more/CMakeLists.txt", None, "add_library(vending_more STATIC more.cpp)\n"),
      ("core/more/more.cpp", None, "int more() { return 1; }\n"),
      ("core/CMakeLists.txt", "vm_export_headers(vending_core)",
       "add_subdirectory(more)\nvm_export_headers(vending_core)")],
     "core/more/ builds vending_more but is not in docs/HACKING.md's table"),
    ("the table makes core use display, which uses core",
     [("docs/HACKING.md", "| the machine's state, coins, prices and operations | Qt Core |",
       "| the machine's state, coins, prices and operations | `display/`, Qt Core |")],
     "the arrows go round: core -> display -> core"),
]


def arrows(copy, build, cmake):
    run = subprocess.run([sys.executable, str(ARROWS), str(copy), str(build), cmake],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
    return run.returncode, run.stdout


def apply(copy, edits):
    """Makes the edits; returns how to undo them, or raises ValueError
    having undone those it made."""
    undo = []
    for name, old, new in edits:
        path = copy / name
        if old is None:
            if path.exists():
                revert(undo)
                raise ValueError(f"{name} is there already")
            made = [folder for folder in reversed(path.parents) if not folder.exists()]
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(new, encoding="utf-8")
            undo.append((path, None, made))
            continue
        text = path.read_text(encoding="utf-8")
        if text.count(old) != 1:
            revert(undo)
            raise ValueError(f"{old!r} is in {name} {text.count(old)} times, not once")
        path.write_text(text.replace(old, new), encoding="utf-8")
        undo.append((path, text, []))
    return undo


def revert(undo):
    for path, text, made in reversed(undo):
        if text is None:
            path.unlink()
            for folder in reversed(made):
                folder.rmdir()
        else:
            path.write_text(text, encoding="utf-8")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.rsplit("Usage: ", 1)[1].strip(), file=sys.stderr)
        return 2
    source = pathlib.Path(sys.argv[1]).resolve()
    cmake = sys.argv[2] if len(sys.argv) == 3 else "cmake"
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="arrows-catches-"))
    try:
        copy = scratch / "source"
        # The tree without its build folders and history.
        shutil.copytree(source, copy, symlinks=True,
                        ignore=lambda folder, names: [
                            name for name in names
                            if pathlib.Path(folder) == source and name in {"build", ".git", ".cache"}])
        build = scratch / "build"
        configured = subprocess.run(
            [cmake, "-S", str(copy), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
        if configured.returncode != 0:
            print(configured.stdout)
            print("catches: the copy did not configure")
            return 1

        failures = 0
        status, output = arrows(copy, build, cmake)
        if status != 0:
            print(output.rstrip())
            print("FAIL: the copy as it is does not pass")
            failures += 1
        else:
            print(f"ok: the copy as it is passes: {output.strip().splitlines()[-1]}")
        for what, edits, expected in CASES:
            try:
                undo = apply(copy, edits)
            except ValueError as error:
                print(f"FAIL: {what}: the case does not apply: {error}")
                failures += 1
                continue
            try:
                status, output = arrows(copy, build, cmake)
            finally:
                revert(undo)
            said = [line for line in output.splitlines() if expected in line]
            if status == 1 and said:
                print(f"ok: {what}: {said[0]}")
            else:
                failures += 1
                print(f"FAIL: {what}: arrows.py ended {status} without saying {expected!r}:")
                print("    " + output.rstrip().replace("\n", "\n    "))
        print(f"catches: {len(CASES) + 1 - failures} passed, {failures} failed")
        return 1 if failures else 0
    finally:
        if not os.environ.get("KEEP"):
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
