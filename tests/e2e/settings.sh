#!/usr/bin/env bash
# The real eep in tmux: COM2 chosen in the COM PORT dialog is shown in the
# STATUS box, written to EEP.CFG byte for byte and read again by the next run;
# Esc in the user settings dialog puts the screen back.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

t new-session -d -s "$pane" -x 80 -y 25 "EEP_HOME=$work EEP_DUMP_DIR=$work $eep; echo exit=\$?; sleep 30"
wait_for "UNTITLED"
wait_for "COM Port: com1"

# Alt-M, c: the dialog; Alt-2 chooses COM2, Tab and Space push OK.
t send-keys -t "$pane" M-m
wait_for "Com port..."
t send-keys -t "$pane" c
wait_for "Select the LNK-7 com port:"
wait_for "Tab Next Field  Shift-Tab Previous Field"
t send-keys -t "$pane" M-2
t send-keys -t "$pane" Tab Space
wait_for "COM Port: com2"
screen | grep -qF "Select the LNK-7" && fail "dialog still shown"
printf 'Default Com Port : COM2\r\n' | cmp -s - "$work/EEP.CFG" || fail "EEP.CFG: $(od -c "$work/EEP.CFG" | head -3)"

# The user settings dialog opens and Esc leaves it.
t send-keys -t "$pane" M-m
wait_for "Com port..."
t send-keys -t "$pane" u
wait_for "User's settings specify"
wait_for "Start mem:"
t send-keys -t "$pane" Escape
wait_for " F1 Help  F2 Save"
screen | grep -qF "User's settings" && fail "dialog still shown"

t send-keys -t "$pane" M-x
wait_for "exit=0"
t kill-session -t "$pane"

# A new run reads COM2 back.
t new-session -d -s "$pane" -x 80 -y 25 "EEP_HOME=$work EEP_DUMP_DIR=$work $eep; echo exit=\$?; sleep 30"
wait_for "COM Port: com2"
t send-keys -t "$pane" M-x
wait_for "exit=0"
echo "e2e settings: ok"
