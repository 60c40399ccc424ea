#!/usr/bin/env bash
# A signal from outside or a crash in the main loop puts the terminal back:
# the terminal settings after eep ends are the ones from before it started.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

for sig in TERM HUP INT QUIT SEGV; do
  rm -f "$work/before" "$work/after" "$work/pid"
  cat >"$work/session.sh" <<SH
stty -g >"$work/before"
EEP_HOME="$work" EEP_DUMP_DIR="$work" "$eep" </dev/tty &
echo \$! >"$work/pid"
wait \$! || true
stty -g >"$work/after"
echo "ended by $sig"
sleep 30
SH
  t new-session -d -s "$pane" -x 80 -y 25 "bash $work/session.sh"
  wait_for "UNTITLED"
  kill -s "$sig" "$(cat "$work/pid")"
  wait_for "ended by $sig"
  cmp -s "$work/before" "$work/after" || fail "SIG$sig left the terminal settings changed"
  screen | grep -q "UNTITLED" && fail "SIG$sig left the program's screen up"
  t kill-session -t "$pane"
done
echo "e2e signals: ok"
