#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Orvanel
# SPDX-License-Identifier: MIT
# The two commands and scripts/deps as a user meets them, with stand-ins for
# cmake, ctest, the program, apt-get, dpkg-query, id and sudo that write down
# how they were called: nothing is built or installed.
# - ./test hands its arguments to CTest, and a -j of the caller's replaces
#   the default one; ./test --help and ./run --help build nothing, and
#   ./run --help names every package scripts/deps run installs.
# - ./run hands its arguments to the program.
# - scripts/deps, for a user who may not use sudo (or has none, or needs a
#   password and has no terminal), stops and says so, and the command it
#   gives to run instead installs what it would have installed itself.
# - scripts/deps --installed names what its installs added, for the clean-up.
# Usage: commands.sh SOURCE-DIR
set -euo pipefail
SRC=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A copy of the commands; its bin/ comes first on PATH and holds the stand-ins.
TREE=$WORK/tree
BIN=$WORK/bin
CALLS=$WORK/calls
mkdir -p "$TREE/scripts" "$TREE/build/release/app" "$BIN"
cp "$SRC/run" "$SRC/test" "$TREE/"
cp "$SRC/scripts/deps" "$TREE/scripts/"
stand_in() { # NAME BODY: a command that records its arguments, then runs BODY
    printf '#!/bin/bash\necho "%s $*" >>"%s"\n%s\n' "$1" "$CALLS" "${2:-}" >"$BIN/$1"
    chmod +x "$BIN/$1"
}
for tool in cmake ctest apt-get; do stand_in "$tool"; done
stand_in vending-machine
mv "$BIN/vending-machine" "$TREE/build/release/app/"
# Every package missing, or every one installed.
stand_in dpkg-query '[ -e "'"$WORK"'/all-installed" ] || exit 0
format=$2 && shift 2
for pkg; do case "$format" in *Package*) printf "%s\tinstalled\n" "$pkg" ;; *) printf installed ;; esac; done'
stand_in id 'case "$1" in -u) echo 1000 ;; -un) echo tester ;; *) exec /usr/bin/id "$@" ;; esac'
# sudo as the rules in $WORK/sudo-rule have it: none (not in sudoers),
# password, or nopasswd.
stand_in sudo 'rule=$(cat "'"$WORK"'/sudo-rule")
[ "$1" = -n ] || [ "$rule" = nopasswd ] || exit 1
if [ "$1" = -n ]; then
    shift
    case "$rule" in
    none) echo "Sorry, user tester may not run sudo on host." >&2; exit 1 ;;
    password) echo "sudo: a password is required" >&2; exit 1 ;;
    esac
fi
[ "$1" = -v ] && exit 0
exec env "$@"'
# Only what the scripts use besides the stand-ins: no real sudo or apt-get.
for tool in bash env true awk sed paste fold nproc dirname cat; do ln -s "$(type -P "$tool")" "$BIN/$tool"; done
mkdir "$WORK/nosudo"
cp -a "$BIN/." "$WORK/nosudo/"
rm "$WORK/nosudo/sudo"

# in_tree [VAR=VALUE...] COMMAND...: COMMAND in the copy, with no
# controlling terminal and only the stand-ins; its output in $WORK/out.
in_tree() {
    : >"$CALLS"
    status=0
    (cd "$TREE" && setsid -w env -i PATH="${path:-$BIN}" HOME="$WORK" "$@" >"$WORK/out" 2>&1 </dev/null) ||
        status=$?
}
calls() { cat "$CALLS"; }

touch "$WORK/all-installed"
echo nopasswd >"$WORK/sudo-rule"

# ./test: the arguments reach CTest, and a -j of the caller's is the only one.
cores=$(nproc)
while IFS='|' read -r args expected; do
    in_tree ./test $args
    [ "$status" = 0 ] || fail "./test $args: status $status: $(cat "$WORK/out")"
    got=$(grep '^ctest ' "$CALLS") || fail "./test $args did not run ctest: $(calls)"
    [ "$got" = "ctest --preset debug $expected" ] ||
        fail "./test $args ran '$got', not 'ctest --preset debug $expected'"
    echo "./test $args: $got"
done <<EOF
|-j $cores
-R tst_vending|-j $cores -R tst_vending
-L core -E tst_model --output-on-failure|-j $cores -L core -E tst_model --output-on-failure
-j 2 -R tst_vending|-j 2 -R tst_vending
-R tst_vending -j3|-R tst_vending -j3
--parallel 4|--parallel 4
EOF
in_tree env CI=true ./test -R tst_display
grep -qx 'ctest --preset ci -j [0-9]* -R tst_display' "$CALLS" || fail "CI=true ./test -R: $(calls)"

# --help: what the command does, nothing built or installed.
for help in "./test --help" "./test -h" "./run --help" "./run -h"; do
    in_tree $help
    [ "$status" = 0 ] || fail "$help: status $status: $(cat "$WORK/out")"
    ! grep -qE '^(cmake|ctest|apt-get|vending-machine) ' "$CALLS" || fail "$help built or ran: $(calls)"
    grep -q '^Usage: ' "$WORK/out" || fail "$help printed no usage: $(cat "$WORK/out")"
done
in_tree ./test --help
for option in -R -L -j "ctest --help"; do
    grep -qF -- "$option" "$WORK/out" || fail "./test --help does not explain $option"
done
in_tree ./run --help
for pkg in $("$SRC/scripts/deps" --list run); do
    grep -qw -- "$pkg" "$WORK/out" || fail "./run --help does not name $pkg, which it installs"
done
echo "--help: usage printed, nothing built"

# ./run: the arguments reach the program; without a desktop, one sentence.
in_tree env DISPLAY=:99 ./run -platform xcb --help
grep -qx 'vending-machine -platform xcb --help' "$CALLS" || fail "./run's arguments: $(calls)"
in_tree env DISPLAY=:99 ./run -- --help
grep -qx 'vending-machine --help' "$CALLS" || fail "./run -- --help: $(calls)"
in_tree ./run
[ "$status" = 1 ] && grep -q 'No desktop session here' "$WORK/out" && ! grep -q '^vending-machine' "$CALLS" ||
    fail "./run without a desktop: status $status: $(cat "$WORK/out")"
echo "./run: arguments to the program"

# scripts/deps with every package missing. What it installs itself, where
# sudo lets the user in without a password:
rm "$WORK/all-installed"
in_tree scripts/deps run
[ "$status" = 0 ] || fail "scripts/deps run with passwordless sudo: status $status: $(cat "$WORK/out")"
install=$(sed -n 's/^apt-get -o DPkg::Lock::Timeout=900 install -y -qq //p' "$CALLS")
[ "$install" = "--no-install-recommends $("$SRC/scripts/deps" --list run | paste -sd' ')" ] ||
    fail "scripts/deps run installed: $(calls)"
# Each user who cannot is told why, and given the same install.
while IFS='|' read -r rule reason; do
    path=$BIN
    [ "$rule" = absent ] && path=$WORK/nosudo || echo "$rule" >"$WORK/sudo-rule"
    in_tree scripts/deps run
    path=
    [ "$status" = 1 ] || fail "sudo $rule: status $status: $(cat "$WORK/out")"
    ! grep -q '^apt-get' "$CALLS" || fail "sudo $rule: apt-get ran: $(calls)"
    grep -qF "$reason" "$WORK/out" || fail "sudo $rule: not told '$reason': $(cat "$WORK/out")"
    suggested=$(grep -o 'apt-get install .*' "$WORK/out" | head -n1)
    [ "$suggested" = "apt-get install $install" ] ||
        fail "sudo $rule: suggests '$suggested', not 'apt-get install $install'"
    echo "sudo $rule: $reason; suggests $suggested"
done <<EOF
none|may not use sudo
absent|no sudo
password|no terminal
EOF
# What scripts/deps installed, for the clean-up: every package its own
# transactions added, from the log and its rotated copies, by the names
# dpkg knows; not what other installs added, nor what it upgraded.
logged="Commandline: apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends"
cat >"$WORK/history.log" <<EOF
Start-Date: 2027-01-01  10:00:00
Commandline: apt-get install -y hello
Install: hello:amd64 (2.10-3), libother:amd64 (1.0, automatic)
End-Date: 2027-01-01  10:00:05

Start-Date: 2027-01-01  10:01:00
$logged cmake fonts-noto-core
Requested-By: tester (1000)
Install: cmake:amd64 (3.25.1-1), libjsoncpp25:amd64 (1.9.5-4, automatic), fonts-noto-core:amd64 (20201225-1)
Upgrade: libc6:amd64 (2.36-9, 2.36-9+deb12u1)
End-Date: 2027-01-01  10:01:30
EOF
printf 'Start-Date: 2026-12-01  10:00:00\n%s orca\nInstall: orca:amd64 (43.1-1), speech-dispatcher:amd64 (0.11.4-2, automatic)\nEnd-Date: 2026-12-01  10:00:09\n' \
    "$logged" | gzip >"$WORK/history.log.1.gz"
stand_in dpkg 'echo amd64'
for tool in zcat gzip sort; do ln -s "$(type -P "$tool")" "$BIN/$tool"; done
touch "$WORK/all-installed"
in_tree env VM_APT_HISTORY="$WORK/history.log" scripts/deps --installed
[ "$status" = 0 ] || fail "scripts/deps --installed: status $status: $(cat "$WORK/out")"
[ "$(paste -sd' ' "$WORK/out")" = "cmake fonts-noto-core libjsoncpp25 orca speech-dispatcher" ] ||
    fail "scripts/deps --installed: $(paste -sd' ' "$WORK/out")"
echo "scripts/deps --installed: $(paste -sd' ' "$WORK/out")"
echo "commands: ok"
