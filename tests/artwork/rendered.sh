#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# assets/render makes every committed picture, byte for byte, and nothing
# else: it renders into a scratch directory and the two sets must agree.
# Usage: rendered.sh ASSETS-DIRECTORY
set -euo pipefail

assets=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$assets/render" "$scratch" >/dev/null

status=0
# Everything in assets/ except the sources, the script and the text files.
committed=$(cd "$assets" && find . -type f ! -path './src/*' ! -name render ! -name '*.md' \
    ! -name CMakeLists.txt | sort)
rendered=$(cd "$scratch" && find . -type f | sort)
while read -r file; do
    [ -f "$scratch/$file" ] || { echo "FAIL: $file is committed but not rendered" >&2; status=1; continue; }
    cmp -s "$assets/$file" "$scratch/$file" ||
        { echo "FAIL: $file differs from its rendering" >&2; status=1; }
done <<<"$committed"
while read -r file; do
    [ -f "$assets/$file" ] || { echo "FAIL: $file is rendered but not committed" >&2; status=1; }
done <<<"$rendered"
[ "$status" = 0 ] && echo "rendered: $(wc -l <<<"$rendered") files match"
exit "$status"
