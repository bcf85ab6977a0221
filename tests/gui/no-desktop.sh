#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# Started with no desktop session, the program says so in one sentence and
# ends with status 1, before the toolkit can abort; given a platform by
# QT_QPA_PLATFORM or -platform, or run the off-screen way that sentence
# suggests, it starts.
# Usage: no-desktop.sh PROGRAM
set -euo pipefail
PROGRAM=$(realpath "$1")
TITLE="Vending Machine - Orvanel"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# Ended at its timeout, the test runs no cleanup; the watchdog ends what it started.
bash "$(dirname "$0")/../leftovers" watch
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
bare_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

for how in "unset" "empty"; do
    extra=()
    [ "$how" = empty ] && extra=(DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM=)
    status=0
    (cd "$WORK" && ulimit -c unlimited && "${bare_env[@]}" "${extra[@]}" "$PROGRAM" \
        >"$WORK/out" 2>"$WORK/err") || status=$?
    [ "$status" = 1 ] || fail "with the variables $how: status $status, not 1: $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "with the variables $how: it wrote to its standard output"
    [ "$(wc -l <"$WORK/err")" = 1 ] || fail "with the variables $how: not one line: $(cat "$WORK/err")"
    grep -q "no desktop session" "$WORK/err" || fail "with the variables $how: $(cat "$WORK/err")"
    ! ls "$WORK"/core* >/dev/null 2>&1 || fail "with the variables $how: it dumped core"
    echo "no desktop, variables $how: $(cat "$WORK/err")"
done

# starts COMMAND...: the program, started by COMMAND, shows its window.
starts() {
    xvfb-run -a -s '-screen 0 800x600x24' bash -c '
        "$@" >/dev/null 2>&1 &
        app=$!
        timeout 20 xdotool search --sync --onlyvisible --name "'"$TITLE"'" >/dev/null
        found=$?
        kill "$app" 2>/dev/null
        wait "$app" 2>/dev/null
        exit "$found"' starts "$@"
}
# A platform named without a display: the off-screen one has no window to
# find, so it only must not be refused.
for how in "QT_QPA_PLATFORM=offscreen" "-platform offscreen"; do
    status=0
    if [ "$how" = "-platform offscreen" ]; then
        timeout 3 "${bare_env[@]}" "$PROGRAM" -platform offscreen >/dev/null 2>"$WORK/err" || status=$?
    else
        timeout 3 "${bare_env[@]}" QT_QPA_PLATFORM=offscreen "$PROGRAM" >/dev/null 2>"$WORK/err" ||
            status=$?
    fi
    [ "$status" = 124 ] || fail "with $how it ended (status $status) instead of running: $(cat "$WORK/err")"
    echo "with $how and no display: runs"
done
"${bare_env[@]}" bash -c "$(declare -f starts); TITLE='$TITLE'; starts '$PROGRAM'" ||
    fail "the suggested xvfb-run command did not show the window"
echo "the suggested off-screen command shows the window"
echo "no desktop: ok"
