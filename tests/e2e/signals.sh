#!/usr/bin/env bash
# A signal from outside or a crash in the main loop puts the terminal back:
# the terminal settings after eep ends are the ones from before it started,
# and the Alt keys' modes, saved and set at the start, are restored at the
# end, as on a normal exit.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

# What eep sent to the terminal: the Alt modes set (after saving them) at the
# start, and restored last.
alt_modes_restored() {
  local on back
  on=$(grep -aobF $'\e[?1036s\e[?1039s\e[?1036h\e[?1039h' "$work/out" | cut -d: -f1 | head -1 || true)
  back=$(grep -aobF $'\e[?1039r\e[?1036r' "$work/out" | cut -d: -f1 | tail -1 || true)
  [ -n "$on" ] || fail "$1: the Alt modes were never set"
  [ -n "$back" ] && [ "$back" -gt "$on" ] || fail "$1: the Alt modes were not restored"
}

for sig in exit TERM HUP INT QUIT SEGV; do
  rm -f "$work/before" "$work/after" "$work/pid" "$work/go" "$work/out"
  cat >"$work/session.sh" <<SH
while [ ! -e "$work/go" ]; do sleep 0.05; done
stty -g >"$work/before"
EEP_HOME="$work" EEP_DUMP_DIR="$work" "$eep" </dev/tty &
echo \$! >"$work/pid"
wait \$! || true
stty -g >"$work/after"
echo "ended by $sig"
sleep 30
SH
  t new-session -d -s "$pane" -x 80 -y 25 "bash $work/session.sh"
  t pipe-pane -t "$pane" -o "cat >>'$work/out'"
  touch "$work/go"
  wait_for "UNTITLED"
  if [ "$sig" = exit ]; then
    t send-keys -t "$pane" M-x
  else
    kill -s "$sig" "$(cat "$work/pid")"
  fi
  wait_for "ended by $sig"
  cmp -s "$work/before" "$work/after" || fail "SIG$sig left the terminal settings changed"
  alt_modes_restored "$sig"
  screen | grep -q "UNTITLED" && fail "SIG$sig left the program's screen up"
  t kill-session -t "$pane"
done
echo "e2e signals: ok"
