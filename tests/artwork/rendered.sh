#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# The committed pictures are what assets/render makes of the SVG sources, and
# nothing else: it renders into a scratch directory and the two sets must
# hold the same files.
#
# With the renderer that made the committed pictures (the librsvg and
# ImageMagick versions in assets/rendered-with), every file is the same byte
# for byte. Any renderer is held to a tolerance, picture by picture and frame
# by frame, because other versions anti-alias edges, compress and pick
# palettes a few levels apart, and lay text out a little differently
# (librsvg 2.60 sets the stand's squeezed lettering wider than 2.54 does,
# about 5 pixels further out at the ends of its sign):
#   - the same format, size and number of frames; an icon or pointer has the
#     same header and directory entry (size, colour count, hot spot);
#   - both flattened on magenta, so that a change of transparency shows as
#     one of colour, and blurred by 0.7 pixel, no pixel differs by more than
#     OUTSIDE_TEXT in any channel (librsvg 2.60 with ImageMagick 7: 3.5 %);
#   - the stand alone may move its text: there the check leaves out where
#     the source's text is drawn (widened by 1 % of the width and a pixel),
#     and holds each stretch of it to its colours instead: over the stretch's
#     bounding box, no channel's mean differs by more than ON_TEXT (librsvg
#     2.60: 0.1 %).
# A colour changed or a shape moved by a pixel goes past these, and so does
# text of the stand moved past its allowance; catches.sh proves it.
# Usage: rendered.sh ASSETS-DIRECTORY
set -euo pipefail

OUTSIDE_TEXT=8
ON_TEXT=2

assets=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if command -v magick >/dev/null 2>&1; then
    im=(magick) identify=(magick identify) # ImageMagick 7
else
    im=(convert) identify=(identify) # ImageMagick 6
fi

"$assets/render" "$scratch/rendered" >/dev/null

# The same pictures with the sources' text taken out show where text lies.
mkdir "$scratch/textless"
cp -r "$assets/render" "$assets/src" "$scratch/textless/"
python3 - "$scratch"/textless/src/*.svg <<'PY'
import re, sys
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        svg = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(re.sub(r"<text\b.*?</text>", "", svg, flags=re.S))
PY
"$scratch/textless/render" "$scratch/textless/out" >/dev/null

status=0
# Everything in assets/ except the sources, the script and the text files.
committed=$(cd "$assets" && find . -type f ! -path './src/*' ! -name render ! -name '*.md' \
    ! -name CMakeLists.txt | sort)
rendered=$(cd "$scratch/rendered" && find . -type f | sort)
while read -r file; do
    [ -f "$scratch/rendered/$file" ] || { echo "FAIL: $file is committed but not rendered" >&2; status=1; }
done <<<"$committed"
while read -r file; do
    [ -f "$assets/$file" ] || { echo "FAIL: $file is rendered but not committed" >&2; status=1; }
done <<<"$rendered"

if cmp -s "$assets/rendered-with" "$scratch/rendered/rendered-with"; then
    differ=0
    while read -r file; do
        [ -f "$scratch/rendered/$file" ] || continue
        cmp -s "$assets/$file" "$scratch/rendered/$file" ||
            { echo "FAIL: $file differs from its rendering byte for byte" >&2; differ=1; }
    done <<<"$committed"
    status=$((status | differ))
    [ "$differ" = 1 ] || echo "rendered: the renderer that made the pictures ($(paste -sd, \
        "$assets/rendered-with" | sed 's/,/, /g')) made them again byte for byte"
else
    echo "rendered: made by $(paste -sd, "$assets/rendered-with" | sed 's/,/, /g'), rendered by" \
        "$(paste -sd, "$scratch/rendered/rendered-with" | sed 's/,/, /g'): compared within the tolerance only"
fi

# max PICTURE: the largest value of a grey picture, in per cent.
max() { "${im[@]}" "$1" -format '%[fx:round(maxima*1000)/10]' info:; }
# over LIMIT VALUE: whether VALUE (per cent) is above LIMIT.
over() { awk -v l="$1" -v v="$2" 'BEGIN { exit !(v > l) }'; }

# means PICTURE GEOMETRY: the mean of each channel of PICTURE in GEOMETRY, in per cent.
means() {
    "${im[@]}" "$1" -crop "$2" +repage \
        -format '%[fx:mean.r*100] %[fx:mean.g*100] %[fx:mean.b*100]' info:
}

# similar FILE: the committed and the rendered FILE agree within the tolerance.
similar() {
    local f=$1 c="$assets/$1" r="$scratch/rendered/$1" t="$scratch/textless/out/$1" d="$scratch/diff"
    local a b where shape_c shape_r frames width frame outside region worst
    shape_c=$("${identify[@]}" -format '%m %w %h\n' "$c" 2>/dev/null) || true
    shape_r=$("${identify[@]}" -format '%m %w %h\n' "$r" 2>/dev/null) || true
    if [ -z "$shape_c" ] || [ "$shape_c" != "$shape_r" ]; then
        echo "FAIL: $f is $(tr '\n' ' ' <<<"$shape_c")but renders as $(tr '\n' ' ' <<<"$shape_r")" >&2
        return 1
    fi
    case $f in
    *.ico | *.cur)
        cmp -s -n 14 "$c" "$r" ||
            { echo "FAIL: $f's icon header or directory entry differs from its rendering's" >&2 && return 1; } ;;
    esac
    frames=$(wc -l <<<"$shape_c")
    width=$(head -n1 <<<"$shape_c" | cut -d' ' -f2)
    flat=(-background magenta -flatten -alpha off)
    for ((frame = 0; frame < frames; frame++)); do
        # Where text may lie otherwise: the pixels that text changes, widened.
        where=", away from text"
        if [ "$f" = ./stand.jpg ] || [ "$f" = ./stand@2x.jpg ]; then
            "${im[@]}" \( "${r}[$frame]" "${flat[@]}" \) \( "${t}[$frame]" "${flat[@]}" \) \
                -compose difference -composite -separate -evaluate-sequence max -threshold 3% \
                -morphology Dilate "Disk:$((width / 100 + 1))" "$d-text.png"
        else
            "${im[@]}" "${c}[$frame]" -alpha off -fill black -colorize 100 "$d-text.png"
            where=""
        fi
        "${im[@]}" \( "${c}[$frame]" "${flat[@]}" -blur 0x0.7 \) \( "${r}[$frame]" "${flat[@]}" -blur 0x0.7 \) \
            -compose difference -composite -separate -evaluate-sequence max \
            \( "$d-text.png" -negate \) -compose multiply -composite "$d-outside.png"
        outside=$(max "$d-outside.png")
        if over "$OUTSIDE_TEXT" "$outside"; then
            echo "FAIL: $f (frame $frame) differs from its rendering by up to $outside %" \
                "in a channel$where (at most $OUTSIDE_TEXT %)" >&2
            return 1
        fi
        # Each stretch of text keeps its colours: the mean of each channel
        # over its bounding box.
        worst=0
        while read -r region; do
            a=$(means "${c}[$frame]" "$region")
            b=$(means "${r}[$frame]" "$region")
            worst=$(awk -v w="$worst" -v a="$a" -v b="$b" 'BEGIN {
                split(a, x, " "); split(b, y, " ")
                for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < 0) d = -d; if (d > w) w = d }
                printf "%.1f", w }')
        done < <("${im[@]}" "$d-text.png" -define connected-components:verbose=true \
            -connected-components 8 null: | awk '$NF !~ /\(0(,0,0)?\)$/ && $2 ~ /x/ { print $2 }')
        if over "$ON_TEXT" "$worst"; then
            echo "FAIL: $f (frame $frame): a stretch of its text differs from its rendering by" \
                "$worst % in a channel's mean (at most $ON_TEXT %)" >&2
            return 1
        fi
        [ -z "${VERBOSE:-}" ] || echo "$f frame $frame: $outside %$where, $worst % on text"
    done
}

pictures=0
while read -r file; do
    [ -f "$scratch/rendered/$file" ] || continue
    case $file in
    *.jpg | *.gif | *.png | *.ico | *.cur)
        similar "$file" || status=1
        pictures=$((pictures + 1))
        ;;
    *) cmp -s "$assets/$file" "$scratch/rendered/$file" || [ "${file##*/}" = rendered-with ] ||
        { echo "FAIL: $file differs from its rendering" >&2; status=1; } ;;
    esac
done <<<"$committed"
[ "$status" = 0 ] && echo "rendered: $(wc -l <<<"$rendered") files match, $pictures pictures within the tolerance"
exit "$status"
