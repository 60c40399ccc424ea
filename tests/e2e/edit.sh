#!/usr/bin/env bash
# The real eep in tmux: Enter on a channel opens the edit dialog, a typed
# frequency and offset confirmed with Enter show at once in the channel list,
# and quitting then asks before the edit is lost.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

t new-session -d -s "$pane" -x 80 -y 25 "EEP_HOME=$work EEP_DUMP_DIR=$work $eep; echo exit=\$?; sleep 30"
wait_for "UNTITLED"

# Channel 001: Down, Enter, the dialog with its start values.
t send-keys -t "$pane" Down Enter
wait_for "Channel Number: 001"
wait_for "Tab Next Field  Shift-Tab Previous Field"
screen | grep -qF "Frequency: 450.0000" || fail "start frequency"

# An off-raster frequency is refused and the field keeps the focus.
t send-keys -t "$pane" -l "450.0075"
t send-keys -t "$pane" Tab
wait_for "Range: 400.0000-499.9950 in 5/12.5KHz Steps"
t send-keys -t "$pane" Enter
wait_for "Frequency: 450.0075"

t send-keys -t "$pane" -l "439.725"
t send-keys -t "$pane" Tab
wait_for "Frequency: 439.7250"
t send-keys -t "$pane" -l "5"
t send-keys -t "$pane" Enter
wait_for " 001 ch │ 439.7250  │  05.0000 │ None  │  88.5 │  88.5 │ 5.0"
wait_for " F1 Help  F2 Save"
screen | grep -qF "Channel Number" && fail "dialog still shown"

# Quitting asks, since the table now holds an edit.
t send-keys -t "$pane" M-x
wait_for "Channel Table Not Saved.  Are You Sure?"
t send-keys -t "$pane" y
wait_for "Thank-you for using Talvir products!"
wait_for "exit=0"
echo "e2e edit: ok"
