#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# rendered.sh tells a changed source from a different renderer: each case
# below changes one SVG source in a copy of the assets (a colour, or a shape
# or text moved by a pixel or two) and leaves the committed pictures as they
# are; rendered.sh must fail on exactly the pictures of that source, on this
# machine's renderer whichever it is.
# Usage: catches.sh ASSETS-DIRECTORY
set -euo pipefail

assets=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT

# name | source | text to change | changed to | the pictures that must fail
cases=(
    'can recoloured|stand|x="274" y="290" color="#6a2bb0"|x="274" y="290" color="#2b6ab0"|stand.jpg stand@2x.jpg'
    'can moved 2 units right|stand|<use xlink:href="#can" x="146" y="290"|<use xlink:href="#can" x="148" y="290"|stand.jpg stand@2x.jpg'
    'sign lettering recoloured|stand|letter-spacing="2" fill="#d0141f"|letter-spacing="2" fill="#a01018"|stand.jpg stand@2x.jpg'
    'price moved 10 units down|stand|<text x="236" y="390.6">|<text x="236" y="400.6">|stand.jpg stand@2x.jpg'
    'label wording recoloured|label4|font-size="15" fill="#ffffff"|font-size="15" fill="#ffff80"|label4.jpg label4@2x.jpg'
    'coin figure moved 1 unit left|coin20c|<text x="50" y="59" font-size="30"|<text x="49" y="59" font-size="30"|coin20c.jpg coin20c@2x.jpg coin20c.ico coin20c@2x.ico'
    'pointer cuff recoloured|hand|fill="#2a5ad2"|fill="#d25a2a"|hand.cur hand@2x.cur'
    'pointer fingertip a pixel higher|hand|M11 1h3v1h-3zM10 2h1v1h-1z|M11 0h3v1h-3zM10 1h1v2h-1z|hand.cur hand@2x.cur'
)

# one INDEX: runs case INDEX in a copy of its own; its report goes to
# $scratch/INDEX.report, and the file INDEX.failed says it failed.
one() {
    local name source from to expected copy="$scratch/$1" named want
    IFS='|' read -r name source from to expected <<<"${cases[$1]}"
    # Failed until it has passed.
    echo "FAIL: $name ($source.svg): the case did not finish" >"$scratch/$1.report"
    touch "$scratch/$1.failed"
    cp -r "$assets" "$copy"
    python3 - "$copy/src/$source.svg" "$from" "$to" <<'PY' 2>"$scratch/$1.report" || return 0
import sys
path, old, new = sys.argv[1:]
with open(path, encoding="utf-8") as f:
    svg = f.read()
if svg.count(old) != 1:
    sys.exit("catches: %r is in %s %d times, not once" % (old, path, svg.count(old)))
with open(path, "w", encoding="utf-8") as f:
    f.write(svg.replace(old, new))
PY
    if bash "$here/rendered.sh" "$copy" >"$scratch/$1.out" 2>&1; then
        echo "FAIL: $name ($source.svg) passed the check" >"$scratch/$1.report"
        return 0
    fi
    # The tolerance must catch it: a byte that differs alone is not enough.
    named=$(sed -n '/byte for byte/d; s|^FAIL: \./\([^ ]*\) .*|\1|p' "$scratch/$1.out" |
        sort -u | paste -sd' ')
    want=$(tr ' ' '\n' <<<"$expected" | sort -u | paste -sd' ')
    if [ "$named" != "$want" ]; then
        { echo "FAIL: $name ($source.svg): the tolerance failed '$named', not '$want':" &&
            cat "$scratch/$1.out"; } >"$scratch/$1.report"
        return 0
    fi
    echo "ok: $name ($source.svg): $(sed -n '/byte for byte/d; s/^FAIL: //p' "$scratch/$1.out" |
        head -n1)" >"$scratch/$1.report"
    rm "$scratch/$1.failed"
}

# Four cases at a time: each renders the whole artwork twice.
for index in "${!cases[@]}"; do
    (($(jobs -pr | wc -l) < 4)) || wait -n || true
    one "$index" &
done
wait || true
failures=0
for index in "${!cases[@]}"; do
    cat "$scratch/$index.report"
    [ ! -e "$scratch/$index.failed" ] || failures=$((failures + 1))
done
echo "catches: $((${#cases[@]} - failures)) passed, $failures failed"
[ "$failures" = 0 ]
