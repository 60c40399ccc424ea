#!/usr/bin/env bash
# The real eep in tmux writing three simulated radios at once: on a terminal
# the table of the ports is redrawn in place, one line a port, while a silent
# radio keeps the others from nothing; then the summary names it.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

sims=()
cleanup() {
  for p in "${sims[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  t kill-server 2>/dev/null || true
  rm -rf "$work"
}
for n in 1 2 3; do
  fault=()
  [ "$n" = 3 ] && fault=(--silent-at 1)
  "$build/eep-sim" --demo-channels --link "$work/radio$n" "${fault[@]}" >"$work/sim$n.out" 2>&1 &
  sims+=($!)
done
for n in 1 2 3; do
  for _ in $(seq 50); do [ -e "$work/radio$n" ] && break; sleep 0.1; done
  [ -e "$work/radio$n" ] || fail "eep-sim $n did not start"
done
export EEP_HOME="$work" EEP_DUMP_DIR="$work" XDG_STATE_HOME="$work"
"$eep" read --port "$work/radio1" "$work/in.eep" 2>/dev/null || fail "the first read failed"

t new-session -d -s "$pane" -x 80 -y 25 \
  "EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work $eep write --verify --timeout 4 --port $work/radio1 --port $work/radio2 --port $work/radio3 $work/in.eep; echo exit=\$?; sleep 30"
# Table lines: two spaces, the device, its state.
row() { screen | grep -E "^  $work/radio$1 +" || true; }
wait_for "$work/radio1  written and verified"
wait_for "$work/radio2  written and verified"
[ "$(row 1 | wc -l)" = 1 ] || fail "radio1 has $(row 1 | wc -l) table lines"
[[ "$(row 3)" == *"  waiting for the radio" ]] || fail "radio3: $(row 3)"
screen | grep -qE "^$work/radio1: writing page" && fail "progress came as plain lines on a terminal"
# The messages come above the table, with their port.
screen | grep -qF "$work/radio1: Verified: every page written reads back the same" || fail "no verify message"

wait_for "Summary: 2 of 3 radios written and verified"
wait_for "exit=1"
# The summary's line (wrapped at the 80 columns) starts with the stage.
[[ "$(screen | grep -E "^  $work/radio3 " | tail -1)" == *"not started (still waiting for its radio): "* ]] \
  || fail "the summary's radio3 line"
echo "e2e fleet: ok"
