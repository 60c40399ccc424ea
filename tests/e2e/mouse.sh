#!/usr/bin/env bash
# The real eep in tmux with the mouse: clicks typed into the pane as the
# terminal reports them open the Radio menu and run its Read against
# eep-sim, Ctrl-Z undoes the read; the terminal's mouse reporting is on
# while eep runs and off again however it ends.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

# The pane's mouse modes as tmux keeps them: any, standard, SGR.
mouse_flags() { t display -p -t "$pane" '#{mouse_any_flag}#{mouse_standard_flag}#{mouse_sgr_flag}'; }
# Types bytes into the pane as the terminal would send them.
type_bytes() { t send-keys -t "$pane" -H $(printf '%s' "$1" | od -An -tx1); }
# A left click at a screen cell counted from 0, in the SGR form (press and
# release) or the X10 form (press, then release as button 3).
click() { type_bytes $'\e'"[<0;$(($2 + 1));$(($1 + 1))M"$'\e'"[<0;$(($2 + 1));$(($1 + 1))m"; }
click_x10() {
  type_bytes "$(printf '\e[M %b%b' "\\x$(printf %x $(($2 + 33)))" "\\x$(printf %x $(($1 + 33)))")"
  type_bytes "$(printf '\e[M#%b%b' "\\x$(printf %x $(($2 + 33)))" "\\x$(printf %x $(($1 + 33)))")"
}

start_sim --image "$work/radio.img" --demo-channels
t new-session -d -s "$pane" -x 80 -y 25 \
  "EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work $eep --com1 $work/radio.tty; echo exit=\$?; sleep 30"
wait_for "UNTITLED"
for _ in $(seq 50); do [ "$(mouse_flags)" = 111 ] && break; sleep 0.1; done
[ "$(mouse_flags)" = 111 ] || fail "mouse reporting not on: $(mouse_flags)"

# Radio on the menu bar, then its Read item; Yes to the question.
click 0 15
wait_for "Read all channels from the radio into the channel table."
click 2 16
wait_for "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru"
t send-keys -t "$pane" y
wait_for " 002 ch │ 439.1250  │ -07.6000 │ TSQ"
wait_for " channels from the radio on $work/radio.tty"
screen | grep -qE "^ Read [0-9]+ channels from the radio on " || fail "no word after the read"

# A click in the X10 form selects channel 003 (Enter edits it, Esc leaves
# it as it was); Ctrl-Z undoes the read.
click_x10 6 20
t send-keys -t "$pane" Enter
wait_for "Channel Number: 003"
t send-keys -t "$pane" Escape
for _ in $(seq 50); do screen | grep -qF "Channel Number" || break; sleep 0.1; done
t send-keys -t "$pane" C-z
wait_for "Undid: Read from radio"
screen | grep -qF " 002 ch │ 439.1250" && fail "the read was not undone"
t send-keys -t "$pane" M-x
wait_for "exit=0"
[ "$(mouse_flags)" = 000 ] || fail "mouse reporting left on after the exit: $(mouse_flags)"
t kill-session -t "$pane"
stop_sim

# Killed or crashed, eep turns the mouse reporting off as well.
for sig in TERM SEGV; do
  t new-session -d -s "$pane" -x 80 -y 25 \
    "EEP_HOME=$work EEP_DUMP_DIR=$work $eep </dev/tty & echo \$! >$work/pid; wait; echo ended; sleep 30"
  wait_for "UNTITLED"
  for _ in $(seq 50); do [ "$(mouse_flags)" = 111 ] && break; sleep 0.1; done
  kill -s "$sig" "$(cat "$work/pid")"
  wait_for "ended"
  [ "$(mouse_flags)" = 000 ] || fail "SIG$sig left mouse reporting on: $(mouse_flags)"
  t kill-session -t "$pane"
done
echo "e2e mouse: ok"
