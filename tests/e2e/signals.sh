#!/usr/bin/env bash
# A signal from outside or a crash in the main loop puts the terminal back:
# the terminal settings after eep ends are the ones from before it started.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
work=$(mktemp -d)
sock="eep-sig-$$"
t() { tmux -L "$sock" "$@"; }
cleanup() { t kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; t capture-pane -p -t sig 2>/dev/null || true; exit 1; }
wait_for() {
  for _ in $(seq 100); do
    t capture-pane -p -t sig | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}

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
  t new-session -d -s sig -x 80 -y 25 "bash $work/session.sh"
  wait_for "UNTITLED"
  kill -s "$sig" "$(cat "$work/pid")"
  wait_for "ended by $sig"
  cmp -s "$work/before" "$work/after" || fail "SIG$sig left the terminal settings changed"
  t capture-pane -p -t sig | grep -q "UNTITLED" && fail "SIG$sig left the program's screen up"
  t kill-session -t sig
done
echo "e2e signals: ok"
