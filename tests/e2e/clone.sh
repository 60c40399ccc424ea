#!/usr/bin/env bash
# The real eep in tmux against the simulated radio: the Radio menu's Read
# brings the radio's channels into the list; after channel 000 is blanked,
# Write puts the table back and the radio's memory shows the change.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

start_sim --image "$work/radio.img" --demo-channels
# Lock byte 0 of the radio: channels 0 to 3 in use.
lock0() { od -An -tx1 -j16 -N1 "$work/radio.img" | tr -d ' '; }
for _ in $(seq 50); do [ -s "$work/radio.img" ] && break; sleep 0.1; done
[ "$(lock0)" = f0 ] || fail "demo radio lock byte: $(lock0)"

t new-session -d -s "$pane" -x 80 -y 25 \
  "EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work $eep --com1 $work/radio.tty; echo exit=\$?; sleep 30"
wait_for "UNTITLED"

# Alt-R, R, Y: the radio's channels appear in the list.
radio_command r
wait_for " 002 ch │ 439.1250  │ -07.6000 │ TSQ"
wait_for " 000 ch │ 446.0000"
screen | grep -qF "READ" && fail "progress dialog still shown"
[ -s "$work/buf770r.txt" ] || fail "no read dump"

# Del and Y blank channel 000; Alt-R, W, Y writes the table.
t send-keys -t "$pane" DC
wait_for "Blank Channel?"
t send-keys -t "$pane" y
for _ in $(seq 50); do screen | grep -qF " 000 ch │ 446.0000" || break; sleep 0.1; done
screen | grep -qF " 000 ch │ 446.0000" && fail "channel 000 not blanked"
radio_command w
wait_for "WRITE"
for _ in $(seq 100); do screen | grep -qF "WRITE" || break; sleep 0.1; done
screen | grep -qF "WRITE" && fail "write never ended"

# The radio saves its memory when it stops.
stop_sim
[ "$(lock0)" = 70 ] || fail "radio lock byte after the write: $(lock0)"
[ -s "$work/buf770w.txt" ] || fail "no write dump"
t send-keys -t "$pane" M-x
wait_for "Are You Sure?"
t send-keys -t "$pane" y
wait_for "exit=0"
echo "e2e clone: ok"
