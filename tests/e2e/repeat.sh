#!/usr/bin/env bash
# The real eep in tmux writing one radio after another on one cable: the
# question waits on its line of the terminal, Enter writes the next radio,
# q ends the run with the summary, and Ctrl-C at the question does too, the
# summary on a line of its own. An Enter pressed while a radio is written is
# not taken for the next. With --diff each radio that differs is asked for
# on the terminal, and a no leaves it as it is.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

start_sim --demo-channels
export EEP_HOME="$work" EEP_DUMP_DIR="$work" XDG_STATE_HOME="$work"
"$eep" read --port "$work/radio.tty" "$work/in.eep" 2>/dev/null || fail "the first read failed"
question="Put the next radio in cloning mode and press Enter (q to stop)"
run="EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work $eep write --repeat --port $work/radio.tty $work/in.eep; echo exit=\$?; sleep 30"

t new-session -d -s "$pane" -x 80 -y 25 "$run"
wait_for "Radio 1: written"
wait_for "$question"
# The question waits at the end of its line.
[ "$(screen | grep -cF "$question")" = 1 ] || fail "the question is shown more than once"
t send-keys -t "$pane" Enter
wait_for "Radio 2: written"
wait_for "Tally: 2 written, 0 failed"
t send-keys -t "$pane" q Enter
wait_for "Summary: 2 radios: 2 written, 0 failed"
wait_for "exit=0"
screen | grep -qE "^  radio 1  written$" || fail "the summary's line of radio 1"
screen | grep -qE "^  radio 2  written$" || fail "the summary's line of radio 2"
t kill-session -t "$pane"

t new-session -d -s "$pane" -x 80 -y 25 "$run"
wait_for "$question"
t send-keys -t "$pane" C-c
wait_for "exit=130"
screen | grep -qE "^Summary: 1 radio: 1 written, 0 failed$" || fail "the summary after Ctrl-C is not on a line of its own"
screen | grep -qE "^  radio 1  written$" || fail "the summary's line of radio 1 after Ctrl-C"
t kill-session -t "$pane"

stop_sim
# The reply to the third write request comes slowly (the settings pages
# are read first, two requests).
start_sim --demo-channels --slow-at 5:300
t new-session -d -s "$pane" -x 80 -y 25 "$run"
wait_for "Writing page 3 of"
t send-keys -t "$pane" Enter  # too early
wait_for "$question"
sleep 1
screen | grep -qF "Radio 2" && fail "an Enter typed during the write started the next radio"
t send-keys -t "$pane" q Enter
wait_for "exit=0"
t kill-session -t "$pane"

# The radio holds in.eep; in2.eep lacks its channel 000.
grep -av '^ 000 ch ' "$work/in.eep" >"$work/in2.eep"
t new-session -d -s "$pane" -x 80 -y 25 "${run/in.eep/in2.eep --diff}"
wait_for "Write $work/in2.eep into radio 1? [y/N]"
t send-keys -t "$pane" n Enter
wait_for "Tally: 0 written, 0 unchanged, 1 not written, 0 failed"
t send-keys -t "$pane" Enter
wait_for "Write $work/in2.eep into radio 2? [y/N]"
t send-keys -t "$pane" y Enter
wait_for "Tally: 1 written, 0 unchanged, 1 not written, 0 failed"
t send-keys -t "$pane" q Enter
wait_for "exit=0"
screen | grep -qE "^  radio 1  not written$" || fail "the summary's line of radio 1 with --diff"
screen | grep -qE "^  radio 2  written$" || fail "the summary's line of radio 2 with --diff"
"$eep" diff "$work/in2.eep" --port "$work/radio.tty" >/dev/null 2>&1 || fail "the radio does not hold in2.eep"
echo "e2e repeat: ok"
