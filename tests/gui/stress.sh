#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# Thousands of real input events in a seeded random order: fast clicks with
# every mouse button on the selections and Money Back, coins and the can
# dragged and let go anywhere (slot, stand, buttons, display, bare
# panel, outside the window), presses held across display ticks, Money Back
# from the keyboard while a selection is held down, and the desktop taking
# the pointer in the middle of a drag or a held selection: the change box's
# context menu opened by the Menu key, the window unmapped and mapped again,
# another program's window over the slot; meanwhile a finger on a touch
# screen and a second pointer tap, hold and drag (stress-inputs.py).
# Afterwards the machine
# must still work: it pays back, takes a known payment, sells from the first
# selection that has cans left (the random input may have sold some out)
# and shows the right change, drops the can into the tray, pays back from
# the keyboard, and ends with status 0 when its window is closed.
#
# What the change box and the display look like for the known payment is
# taken first from a fresh run of the same program, and the boxes after the
# random input must match those pictures pixel for pixel.
# Usage: stress.sh PROGRAM [MINIMUM_EVENTS]
# The pointer moves are built as words and split on purpose.
# shellcheck disable=SC2046,SC2048,SC2086
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
PROGRAM=$1
MINIMUM_EVENTS=${2:-15000}
REF="$WORK/ref"
mkdir -p "$REF"

CHANGE_BOX=(312 484 149 41)
DISPLAY_BOX=(304 8 241 33)
CAN_IN_TRAY_BOX=(80 467 119 63)
BARE=(556 250) # a point of the panel with no control on it

start_x

# at X Y: the xdotool command that moves the pointer to window point (X, Y).
at() { echo "mousemove $((WIN_X + $1)) $((WIN_Y + $2))"; }

# Middles of the controls the known sequences use.
selection_middle() { echo "$(($1 % 2 ? 424 : 348)) $((154 + 64 * ($1 / 2)))"; }
MONEY_BACK=(509 84)
SLOT=(388 84)
declare -A COIN=([5c]="511 151" [10c]="509 212" [20c]="509 277" [50c]="509 357"
    [1d]="509 431" [2d]="509 495")

# pay COIN...: drags each coin onto the slot in ten steps.
pay() {
    local coin x y i
    for coin in "$@"; do
        read -r x y <<<"${COIN[$coin]}"
        local steps=("$(at "$x" "$y")" mousedown 1)
        for i in $(seq 1 10); do
            steps+=("$(at $((x + (SLOT[0] - x) * i / 10)) $((y + (SLOT[1] - y) * i / 10)))")
        done
        xdotool ${steps[*]} mouseup 1
    done
}

change_shown() { [ "$(count_colour "${CHANGE_BOX[@]}" red)" -gt 40 ]; }
change_is() { same_as "$REF/change-$1.png" "${CHANGE_BOX[@]}"; }
display_is() { same_as "$REF/display-$1.png" "${DISPLAY_BOX[@]}"; }
can_at_rest() { same_as "$REF/can-in-tray.png" "${CAN_IN_TRAY_BOX[@]}"; }
pointer_is() { [ "$(pointer_image)" = "$1" ]; }

# The change each selection gives on $2.50, as named in the reference files.
change_on_250() {
    case $1 in
    9) echo 0.10 ;;
    0) echo 0.70 ;;
    1) echo 0.50 ;;
    *) echo 0.30 ;;
    esac
}

# --- The reference pictures, from a fresh run ------------------------------

start_app "$PROGRAM"
shot
[ "$(count_colour 52 462 201 63 red)" -eq 0 ] || fail "something red lies in the tray before any sale"
xdotool $(at "${BARE[@]}")
ARROW=$(pointer_image)

# Money Back on no credit: $0.00.
xdotool $(at "${MONEY_BACK[@]}") click 1
wait_for 10 change_shown || fail "Money Back showed no change"
crop "${CHANGE_BOX[@]}" "$REF/change-0.00.png"

# $2.50 paid, then one sale for each amount of change.
previous=0.00
for selection in 9 8 1 0; do
    pay 2d 50c
    # The display holds the credit once both coins are in.
    wait_steady 10 0.6 "${DISPLAY_BOX[@]}" || fail "the display did not settle on the credit"
    if [ "$selection" = 9 ]; then
        [ "$(count_colour 400 8 140 33 green)" -lt 30 ] || fail "the display shows more than a credit"
        crop "${DISPLAY_BOX[@]}" "$REF/display-2.50.png"
    else
        display_is 2.50 || fail "the credit looks different from the first \$2.50"
    fi
    amount=$(change_on_250 "$selection")
    changed() { change_shown && ! change_is "$previous"; }
    xdotool $(at $(selection_middle "$selection")) mousedown 1
    wait_for 10 changed || fail "selection $selection did not sell for \$2.50"
    crop "${CHANGE_BOX[@]}" "$REF/change-$amount.png"
    xdotool mouseup 1
    previous=$amount
    if [ "$selection" = 9 ]; then
        can_in_tray() { [ "$(count_colour 80 467 119 58 red)" -gt 1500 ]; }
        wait_for 10 can_in_tray || fail "the first can did not reach the tray"
        wait_steady 10 0.3 "${CAN_IN_TRAY_BOX[@]}" || fail "the can did not come to rest"
        crop "${CAN_IN_TRAY_BOX[@]}" "$REF/can-in-tray.png"
    fi
done

# Selection 0 sold out (its first can went above): how the display says so.
steps=()
for _ in $(seq 9); do
    read -r x y <<<"${COIN[2d]}"
    steps+=("$(at "$x" "$y")" mousedown 1 "$(at 450 300)" "$(at "${SLOT[@]}")" mouseup 1
        "$(at $(selection_middle 0))" mousedown 1 mouseup 1)
done
xdotool ${steps[*]}
xdotool $(at $(selection_middle 0)) mousedown 1
wait_steady 10 0.6 "${DISPLAY_BOX[@]}" || fail "the display did not settle on selection 0"
[ "$(count_colour 400 8 140 33 green)" -gt 30 ] ||
    fail "selection 0 is not sold out after ten sales (the display shows a short text)"
crop "${DISPLAY_BOX[@]}" "$REF/display-sold-out.png"
xdotool mouseup 1

close_window "$WIN"
wait_exit 10 || fail "the first run did not end when its window was closed"
[ "$APP_STATUS" = 0 ] || fail "the first run ended with status $APP_STATUS: $(cat "$WORK/app.log")"

# --- The random input ------------------------------------------------------

# A finger on a touch screen (Qt's TUIO plugin) and a second X master
# pointer, made before the program starts as a desktop has it, play along.
INPUTS_PID=""
trap 'if [ -n "$INPUTS_PID" ]; then kill "$INPUTS_PID" 2>/dev/null || true; fi; cleanup' EXIT
TUIO_PORT=$(/usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 "$(dirname "$0")/stress-inputs.py" "$TUIO_PORT" 12345 "${OTHER_ACTIONS:-120}" \
    "$WORK/inputs" &
INPUTS_PID=$!
for _ in $(seq 200); do
    [ -e "$WORK/inputs.ready" ] && break
    sleep 0.05
done
[ -e "$WORK/inputs.ready" ] || fail "no second master pointer"
# Under the sanitizers, a leak's whole stack: the touch plugin's device,
# which tests/lsan.supp lets pass, is made by a plugin unloaded before the end.
QT_QPA_GENERIC_PLUGINS=tuiotouch:udp=$TUIO_PORT QT_TUIOTOUCH_DELIVER_WITHOUT_FOCUS=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" start_app "$PROGRAM"
# The other program's window, shown over the slot only now and then.
cover 330 60 120 50
xdotool windowunmap --sync "$COVER_WIN"
RANDOM=12345
EVENTS=0
LINES=()

# Every generated command goes into LINES and counts the X input events it
# makes: a pointer move, a button press or release is one, a key two (down
# and up), a modifier two more.
cmd() { LINES+=("$*"); }
move() {
    LINES+=("mousemove $((WIN_X + $1)) $((WIN_Y + $2))")
    EVENTS=$((EVENTS + 1))
}
down() {
    LINES+=("mousedown $1")
    EVENTS=$((EVENTS + 1))
}
up() {
    LINES+=("mouseup $1")
    EVENTS=$((EVENTS + 1))
}
key() {
    local k
    LINES+=("key --delay 0 $*")
    for k in "$@"; do
        [[ $k == *+* ]] && EVENTS=$((EVENTS + 4)) || EVENTS=$((EVENTS + 2))
    done
}
pause() { LINES+=("sleep $1"); }

# No command substitution below: the generator's state would not come back.
rand() { R=$((RANDOM % $1)); }
in_box() { # X Y W H: sets PX PY to a point inside
    rand "$3"
    PX=$(($1 + R))
    rand "$4"
    PY=$(($2 + R))
}
on_selection() { in_box $(($1 % 2 ? 390 : 314)) $((126 + 64 * ($1 / 2))) 69 57; }
on_money_back() { in_box 481 66 57 37; }
COIN_BOXES=("484 124 54 54" "477 180 64 64" "473 241 72 72" "467 315 85 85" "475 397 69 69" "480 468 58 54")
on_coin() { # the middle half of coin $1
    local x y w h
    read -r x y w h <<<"${COIN_BOXES[$1]}"
    in_box $((x + w / 4)) $((y + h / 4)) $((w / 2)) $((h / 2))
}
on_can() { # its lowest row when at rest, or anywhere in the tray
    rand 2
    if ((R)); then in_box 81 462 117 1; else in_box 81 467 117 62; fi
}
on_bare() {
    rand 4
    case $R in
    0) in_box 553 0 5 533 ;;   # right of the coins
    1) in_box 302 44 170 26 ;; # between the display and the slot
    2) in_box 8 465 40 66 ;;   # left of the tray
    3) in_box 258 465 36 66 ;; # right of the tray
    esac
}
outside() { # a point of the screen off the window
    rand 4
    case $R in
    0) in_box -60 -60 680 50 ;;
    1) in_box -60 543 680 50 ;;
    2) in_box -60 0 50 533 ;;
    3) in_box 569 0 50 533 ;;
    esac
}
anywhere() { # where a drag goes or ends
    rand 100
    if ((R < 30)); then in_box 342 74 93 21 # the slot
    elif ((R < 40)); then in_box 10 10 288 448 # the stand
    elif ((R < 50)); then
        rand 10
        on_selection "$R"
    elif ((R < 54)); then on_money_back
    elif ((R < 62)); then in_box 306 10 237 29 # the display
    elif ((R < 67)); then in_box 314 486 145 37 # the change box
    elif ((R < 73)); then
        rand 6
        on_coin "$R"
    elif ((R < 83)); then on_bare
    elif ((R < 88)); then on_can
    else outside
    fi
}

# A drag of coin $1 (0..5) or of the can (6).
drag() {
    if (($1 < 6)); then on_coin "$1"; else on_can; fi
    move "$PX" "$PY"
    down 1
    local steps i
    rand 7
    steps=$R
    for ((i = 0; i < steps; i++)); do
        anywhere
        move "$PX" "$PY"
        rand 40
        case $R in
        0) key Escape ;; # called off
        1) key Tab ;;
        2) # another button pressed and let go on the way
            rand 2
            down $((R + 2))
            up $((R + 2))
            ;;
        esac
    done
    anywhere
    move "$PX" "$PY"
    up 1
}

# Fast clicks (one to three) on selection $1, or on Money Back for 10.
click() {
    local b n i
    if (($1 < 10)); then on_selection "$1"; else on_money_back; fi
    move "$PX" "$PY"
    rand 3
    b=$((R + 1))
    rand 8
    n=1
    ((R == 0)) && n=3
    ((R == 1)) && n=2
    for ((i = 0; i < n; i++)); do
        down "$b"
        up "$b"
    done
    rand 12
    if ((R == 0)); then # a chord: a second button while the first is down
        local other=$((b % 3 + 1))
        down "$b"
        down "$other"
        up "$b"
        up "$other"
    fi
}

# Selection $1 held with a mouse button while Tab walks the focus from it to
# Money Back (the order: the selections, the change box, Money Back) and
# Space or Return pays the credit back.
keyboard_money_back() {
    local b tabs=() i
    on_selection "$1"
    move "$PX" "$PY"
    rand 3
    b=$((R + 1))
    down "$b"
    for ((i = $1; i < 11; i++)); do tabs+=(Tab); done
    key "${tabs[@]}"
    rand 2
    if ((R)); then key space; else key Return; fi
    [ -n "${2:-}" ] && pause "$2"
    up "$b"
}

stray_keys() {
    local keys=(Tab shift+Tab space Return Escape Tab Menu)
    in_box 0 0 559 533
    move "$PX" "$PY"
    rand 7
    key "${keys[$R]}"
}

burst() {
    local n i
    rand 16
    n=$((R + 5))
    for ((i = 0; i < n; i++)); do
        rand 5
        if ((R == 0)); then outside; else in_box 0 0 559 533; fi
        move "$PX" "$PY"
    done
}

# The desktop takes the pointer from a drag or a held selection.
close_menu() { # by Escape or a click on the bare panel
    rand 2
    if ((R)); then key Escape; else
        on_bare
        move "$PX" "$PY"
        down 1
        up 1
    fi
}
INTERRUPTIONS=0
interrupted() {
    local b i tabs=()
    INTERRUPTIONS=$((INTERRUPTIONS + 1))
    rand 4
    case $R in
    0) # the change box focused, a coin dragged and the Menu key: its menu takes the release
        in_box 314 486 145 37
        move "$PX" "$PY"
        down 1
        up 1
        rand 6
        on_coin "$R"
        move "$PX" "$PY"
        down 1
        anywhere
        move "$PX" "$PY"
        key Menu
        anywhere
        move "$PX" "$PY"
        up 1
        close_menu
        ;;
    1) # a selection held, Tab to the change box and the Menu key
        rand 10
        on_selection "$R"
        for ((i = R; i < 10; i++)); do tabs+=(Tab); done
        move "$PX" "$PY"
        rand 3
        b=$((R + 1))
        down "$b"
        key "${tabs[@]}" Menu
        up "$b"
        close_menu
        ;;
    2) # the window unmapped with a coin or a selection pressed, then mapped again
        rand 2
        if ((R)); then
            rand 6
            on_coin "$R"
            move "$PX" "$PY"
            down 1
            anywhere
            move "$PX" "$PY"
            b=1
        else
            rand 10
            on_selection "$R"
            move "$PX" "$PY"
            rand 3
            b=$((R + 1))
            down "$b"
        fi
        cmd windowunmap --sync "$WIN"
        up "$b"
        cmd windowmap --sync "$WIN"
        ;;
    3) # another program's window over the slot during a drag
        cmd windowmap --sync "$COVER_WIN"
        cmd windowraise "$COVER_WIN"
        rand 7
        drag "$R"
        cmd windowunmap --sync "$COVER_WIN"
        ;;
    esac
}

# Presses held across display ticks: few, they cost time.
HOLDS=0
hold() {
    HOLDS=$((HOLDS + 1))
    local b
    rand 3
    b=$((R + 1))
    case $((HOLDS % 6)) in
    0) # a selection held down: the display shows its price and stops
        rand 10
        on_selection "$R"
        move "$PX" "$PY"
        down "$b"
        pause 0.6
        up "$b"
        ;;
    1) # a coin held over the slot
        rand 6
        on_coin "$R"
        move "$PX" "$PY"
        down 1
        move "${SLOT[@]}"
        pause 0.6
        up 1
        ;;
    2) # Money Back held down
        on_money_back
        move "$PX" "$PY"
        down "$b"
        pause 0.6
        up "$b"
        ;;
    3) # Money Back from the keyboard, the selection held on after it
        rand 10
        keyboard_money_back "$R" 0.6
        ;;
    4) # the can held over the stand
        on_can
        move "$PX" "$PY"
        down 1
        in_box 10 10 288 448
        move "$PX" "$PY"
        pause 0.6
        up 1
        ;;
    5) # a coin held outside the window, then let go on the slot
        rand 6
        on_coin "$R"
        move "$PX" "$PY"
        down 1
        outside
        move "$PX" "$PY"
        pause 0.6
        move "${SLOT[@]}"
        up 1
        ;;
    esac
}

actions=0
while ((EVENTS < MINIMUM_EVENTS)); do
    actions=$((actions + 1))
    if ((actions % 250 == 0)); then
        hold
        continue
    fi
    rand 100
    if ((R < 33)); then
        rand 10
        click "$R"
    elif ((R < 38)); then click 10
    elif ((R < 70)); then
        rand 6
        drag "$R"
    elif ((R < 76)); then drag 6
    elif ((R < 85)); then
        rand 10
        keyboard_money_back "$R"
    elif ((R < 92)); then stray_keys
    elif ((R < 95)); then interrupted
    else burst
    fi
done
# Every action lets go of what it pressed; a menu the Menu key opened last
# is closed; end with the pointer at rest.
key Escape
move "${BARE[@]}"
down 1
up 1

echo "generated $EVENTS input events in $actions actions ($HOLDS held across ticks," \
    "$INTERRUPTIONS cut short by a menu, an unmap or a covering window)," \
    "input $(printf '%s\n' "${LINES[@]}" | md5sum | cut -c1-12)"
started=$(date +%s%N)
echo "$WIN_X $WIN_Y 559 533" >"$WORK/inputs.where" && mv "$WORK/inputs.where" "$WORK/inputs"
chunk=600 # lines to one xdotool
for ((i = 0; i < ${#LINES[@]}; i += chunk)); do
    printf '%s\n' "${LINES[@]:i:chunk}" | xdotool - ||
        fail "xdotool failed on lines $i.. of the random input"
    app_running || fail "the program died during lines $i..$((i + chunk)) of the random input: $(cat "$WORK/app.log")"
done
sent=$(date +%s%N)
echo "sent them in $(((sent - started) / 1000000)) ms"
wait "$INPUTS_PID" || fail "the finger and the second pointer did not play their part"
INPUTS_PID=""
sent=$(date +%s%N)
echo "the finger and the second pointer ended $(((sent - started) / 1000000)) ms after the start"

# --- Afterwards: still whole? -----------------------------------------------

# No drag is left going: the pointer on the bare panel is the plain arrow.
wait_for 60 pointer_is "$ARROW" || fail "the pointer stays a drag image after the random input"
app_running || fail "the program died: $(cat "$WORK/app.log")"

# Money Back twice: whatever the credit was, then nothing.
xdotool $(at "${MONEY_BACK[@]}") click 1 click 1
wait_for 20 change_is 0.00 || fail "Money Back twice did not leave \$0.00 in the change box"

pay 2d 50c
wait_steady 20 0.6 "${DISPLAY_BOX[@]}" || fail "the display did not settle on the credit"
display_is 2.50 || {
    cp "$WORK/shot.png" "${SHOT_OUT:-/dev/null}" 2>/dev/null || true
    fail "the display does not show the \$2.50 just paid"
}
handled=$(date +%s%N)
echo "the program had handled all of it $(((handled - sent) / 1000000)) ms after the last event was sent"

sold=""
for selection in 9 8 7 6 5 4 3 2 1 0; do
    expected=$(change_on_250 "$selection")
    sold_or_out() {
        if ! change_is 0.00; then OUTCOME=sold; elif display_is sold-out; then OUTCOME=out; else return 1; fi
    }
    xdotool $(at $(selection_middle "$selection")) mousedown 1
    wait_for 20 sold_or_out || fail "selection $selection neither sold on \$2.50 nor said it was sold out"
    if [ "$OUTCOME" = out ]; then
        xdotool mouseup 1
        echo "selection $selection is sold out"
        # Let go, the display goes back to the credit before the next try.
        wait_for 20 display_is 2.50 || fail "the credit was not shown again after a sold-out selection"
        continue
    fi
    change_is "$expected" || {
        cp "$WORK/shot.png" "${SHOT_OUT:-/dev/null}" 2>/dev/null || true
        fail "selection $selection sold on \$2.50 but the change box does not show \$$expected"
    }
    can_at_rest && falling="already at rest in the first look" || falling="seen falling"
    xdotool mouseup 1
    sold=$selection
    break
done
if [ -z "$sold" ]; then
    echo "every selection is sold out: no sale to check"
    xdotool $(at "${MONEY_BACK[@]}") click 1
    paid_back() { ! change_is 0.00; }
    wait_for 20 paid_back || fail "the \$2.50 was not paid back"
else
    echo "selection $sold sold on \$2.50 with \$$expected change; the can was $falling"
    wait_for 20 can_at_rest || fail "the can did not come to rest in the tray"
    echo "the can lies in the tray"
fi

# Money Back from the keyboard while a selection is held down: Tab walks the
# focus from the pressed selection to Money Back. The coins paid buy nothing
# and show in the change box unlike the change before.
if [ "${expected:-}" = 0.10 ] && [ -n "$sold" ]; then coins=(20c 10c) refund=0.30; else coins=(10c) refund=0.10; fi
pay "${coins[@]}"
xdotool $(at $(selection_middle 4)) mousedown 3 key --delay 0 Tab Tab Tab Tab Tab Tab Tab space
wait_for 20 change_is "$refund" || fail "Space on Money Back while selection 4 was held did not pay back \$$refund"
xdotool mouseup 3
echo "paid back \$$refund from the keyboard with selection 4 held down"

# The display goes on ticking.
crop "${DISPLAY_BOX[@]}" "$WORK/display-before.png"
ticked() { ! same_as "$WORK/display-before.png" "${DISPLAY_BOX[@]}"; }
wait_for 10 ticked || fail "the display stopped"
xdotool $(at "${BARE[@]}")
wait_for 10 pointer_is "$ARROW" || fail "the pointer is not the arrow on the bare panel"

app_running || fail "the program died: $(cat "$WORK/app.log")"
close_window "$WIN"
wait_exit 20 || fail "the program did not end when its window was closed"
[ "$APP_STATUS" = 0 ] || fail "the program ended with status $APP_STATUS: $(cat "$WORK/app.log")"
finished=$(date +%s%N)
echo "closed with status 0; $EVENTS events, $(((finished - started) / 1000000)) ms from the first to the close"
grep -v '^QStandardPaths: XDG_RUNTIME_DIR not set' "$WORK/app.log" >&2 || true
echo "stress: ok"
