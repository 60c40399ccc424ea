#!/usr/bin/env bash
# The real eep in tmux against the simulated radio: a table that is the
# radio's but for one new channel, Radio > Write changes..., the question,
# the list of differences with "Write 2 changed pages?", Yes, and the
# message line; the radio's request log shows the two pages written and
# read back, and its memory the new channel.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

start_sim --image "$work/radio.img" --demo-channels --log "$work/requests.log"
EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work "$eep" read --port "$work/radio.tty" "$work/radio.eep" \
  2>"$work/read.err" || fail "the first read failed: $(cat "$work/read.err")"
: >"$work/requests.log"

t new-session -d -s "$pane" -x 80 -y 25 \
  "EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work $eep --com1 $work/radio.tty $work/radio.eep; echo exit=\$?; sleep 30"
wait_for " 003 ch │ 462.5625"

# Channel 005 is blank in the radio: Enter on it, a frequency and an offset.
t send-keys -t "$pane" Down Down Down Down Down Enter
wait_for "Channel Number: 005"
t send-keys -t "$pane" -l "439.725"
t send-keys -t "$pane" Tab
wait_for "Frequency: 439.7250"
t send-keys -t "$pane" Enter
wait_for " 005 ch │ 439.7250"

# Radio > Write changes...: its status line, the cloning question, the read.
t send-keys -t "$pane" M-r
wait_for "Write changes..."
t send-keys -t "$pane" Down Down
wait_for "Read the radio, show the changes, write only those pages and verify."
t send-keys -t "$pane" Enter
wait_for "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru"
t send-keys -t "$pane" y
wait_for "Write 2 changed pages?"
screen | grep -qF "WRITE CHANGES" || fail "no title"
screen | grep -qF "< the radio on $work/radio.tty" || fail "the radio's side is not named"
screen | grep -qF "<  005 ch │ -" || fail "the radio's channel 005 is not listed blank"
screen | grep -qF ">  005 ch │ 439.7250" || fail "the table's channel 005 is not listed"
screen | grep -qF "1 channel and 0 settings differ" || fail "no count of the differences"
grep -q '^W' "$work/requests.log" && fail "a page was written before the answer"

t send-keys -t "$pane" y
wait_for "Wrote 2 changed pages; all read back as written"
screen | grep -qF "WRITE" && fail "a transfer dialog is still shown"

# The log: the read to compare, then the two pages written and read back.
writes=$(grep '^W' "$work/requests.log" | tr '\n' ' ')
[ "$writes" = "W 010 W 088 " ] || fail "written: $writes"
last=$(tail -n 2 "$work/requests.log" | tr '\n' ' ')
[ "$last" = "R 010 R 088 " ] || fail "not read back: $last"

# The radio saves its memory when it stops: channels 0 to 3 and 5 in use.
stop_sim
lock0=$(od -An -tx1 -j16 -N1 "$work/radio.img" | tr -d ' ')
[ "$lock0" = f4 ] || fail "radio lock byte after the write: $lock0"
t send-keys -t "$pane" M-x
wait_for "Are You Sure?"
t send-keys -t "$pane" y
wait_for "exit=0"
echo "e2e write_changes: ok"
