#!/usr/bin/env bash
# The real eep in tmux at 80 x 25: the start-up screen, the menus, Alt-X with
# the farewell, a terminal put back as it was, and a terminal that is too
# small at first.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/main_screen.bash"

cat >"$work/session.sh" <<SH
stty -g >"$work/before"
EEP_HOME="$work" EEP_DUMP_DIR="$work" "$eep"
echo "exit=\$?"
stty -g >"$work/after"
sleep 30
SH

t new-session -d -s "$pane" -x 80 -y 25 "bash $work/session.sh"
wait_for "UNTITLED"
check_main_screen "$(screen)"

# The Radio menu through its Alt key, then Esc.
t send-keys -t "$pane" M-r
wait_for "Read all channels from the radio into the channel table."
t send-keys -t "$pane" Escape
wait_for " F1 Help  F2 Save"

# Down the list, then quit.
t send-keys -t "$pane" Down Down
t send-keys -t "$pane" M-x
wait_for "Thank-you for using Talvir products!"
wait_for "exit=0"
for _ in $(seq 50); do [ -s "$work/after" ] && break; sleep 0.1; done
cmp -s "$work/before" "$work/after" || fail "terminal settings differ after exit"
screen | grep -q "░" && fail "screen not cleared at exit"
t kill-session -t "$pane"

# A terminal smaller than 80 x 25 gets a message, and the screen once it grows.
t new-session -d -s "$pane" -x 70 -y 20 "EEP_HOME=$work $eep; sleep 30"
wait_for "Please make the terminal at least 80 x 25."
t resize-window -t "$pane" -x 80 -y 25
wait_for "UNTITLED"
t send-keys -t "$pane" M-x
wait_for "Thank-you for using Talvir products!"
echo "e2e spine: ok"
