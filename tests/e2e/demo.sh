#!/usr/bin/env bash
# ./run.sh --demo in tmux: keys typed while the demo is still starting (its
# radio not yet up, the screen not yet drawn) are kept for the program, Enter
# among them, and the terminal is put back as it was when it ends.
set -euo pipefail
build=${1:?build directory}
source "$(dirname "$0")/lib/tmux.bash"
run="$(cd "$(dirname "$0")/../.." && pwd)/run.sh"

cat >"$work/session.sh" <<SH
stty -g >"$work/before"
EEP_BUILD_DIR="$build" XDG_STATE_HOME="$work/state" EEP_DUMP_DIR="$work" bash "$run" --demo
echo "exit=\$?"
stty -g >"$work/after"
sleep 30
SH
t new-session -d -s "$pane" -x 80 -y 25 "bash $work/session.sh"
tty=$(t display-message -p -t "$pane" '#{pane_tty}')

# As soon as the demo has the keyboard, long before its screen is up: Down,
# then Enter to edit the selected channel.
for _ in $(seq 200); do
  stty -a -F "$tty" 2>/dev/null | grep -qw -- -icanon && break
  sleep 0.01
done
stty -a -F "$tty" | grep -qw -- -icanon || fail "the demo never took the keyboard"
t send-keys -t "$pane" Down Enter
if screen | grep -qF "UNTITLED"; then
  fail "the screen was up before the keys were typed: nothing was typed early"
fi
wait_for "Channel Number: 001"
t send-keys -t "$pane" Escape
wait_for "Alt-X Exit"
t send-keys -t "$pane" M-x
wait_for "exit=0"
[ "$(cat "$work/before")" = "$(cat "$work/after")" ] || fail "terminal settings not put back: $(cat "$work/before") -> $(cat "$work/after")"
grep -q "Thank-you for using Talvir products!" <(screen) || fail "no farewell"
echo "e2e demo: ok"
