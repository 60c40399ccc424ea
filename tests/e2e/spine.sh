#!/usr/bin/env bash
# The real eep in tmux at 80 x 25: the start-up screen, the menus, Alt-X with
# the farewell, a terminal put back as it was, and a terminal that is too
# small at first.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

cat >"$work/session.sh" <<SH
stty -g >"$work/before"
EEP_HOME="$work" EEP_DUMP_DIR="$work" "$eep"
echo "exit=\$?"
stty -g >"$work/after"
sleep 30
SH

t new-session -d -s "$pane" -x 80 -y 25 "bash $work/session.sh"
wait_for "UNTITLED"
shown=$(screen)
line() { sed -n "$1p" <<<"$shown"; }
[[ "$(line 1)" == "  File  Edit  Radio  Menu  Help"* ]] || fail "menu bar: $(line 1)"
[[ "$(line 3)" == *"number │ Frequency │  Offset  │ CTCSS │  TSQ  │  ENC  │ STEP"* ]] || fail "column header"
[[ "$(line 4)" == *" 000 ch │"* ]] || fail "first channel: $(line 4)"
[[ "$(line 17)" == *"COM Port: com1"* ]] || fail "STATUS: $(line 17)"
[[ "$(line 25)" == " F1 Help  F2 Save  F3 Open  Del Blank Channel  ◄─┘ Edit  Alt-X Exit  F10 Menu"* ]] || fail "key hints: $(line 25)"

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
