#!/usr/bin/env bash
# The screen keeps its colours on the common 8-colour terminals (64 colour
# pairs) as on 256-colour ones, and a terminal without colours still shows it.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

for term in tmux-256color screen xterm linux vt100; do
  infocmp "$term" >/dev/null 2>&1 || continue
  t new-session -d -s "$pane" -x 80 -y 25 \
    "TERM=$term EEP_HOME='$work' EEP_DUMP_DIR='$work' '$eep'; sleep 30"
  wait_for "UNTITLED"
  bar=$(t capture-pane -p -e -t "$pane" -S 0 -E 0)
  if [ "$term" = vt100 ]; then
    screen | grep -qF "File  Edit  Radio  Menu  Help" || fail "TERM=$term: no menu bar"
  else
    # The menu bar is black on grey.
    grep -qF $'\e[47m' <<<"$bar" || fail "TERM=$term: the menu bar lost its colours"
    grep -qF $'\e[30m' <<<"$bar" || fail "TERM=$term: the menu bar lost its colours"
  fi
  t kill-session -t "$pane"
done
echo "e2e terminals (colours): ok"

# NO_COLOR asks for the monochrome screen on a terminal that has colours:
# no colour anywhere, the highlights shown reversed.
t new-session -d -s "$pane" -x 80 -y 25 \
  "TERM=xterm NO_COLOR=1 EEP_HOME='$work' EEP_DUMP_DIR='$work' '$eep'; sleep 30"
wait_for "UNTITLED"
shown=$(t capture-pane -p -e -t "$pane")
grep -qE $'\e\\[([0-9;]*;)?[34][0-7](;[0-9;]*)?m' <<<"$shown" && fail "NO_COLOR: colours on the screen"
grep -qF $'\e[7m' <<<"$shown" || fail "NO_COLOR: nothing is reversed"
t kill-session -t "$pane"
echo "e2e terminals (NO_COLOR): ok"

# Without UTF-8 every character still has a look-alike: the frames, the
# background, the scroll bars and their arrows show no '?'.
t new-session -d -s "$pane" -x 80 -y 25 \
  "LC_ALL=C LANG=C EEP_HOME='$work' EEP_DUMP_DIR='$work' '$eep'; sleep 30"
wait_for "UNTITLED"
screen | grep -qF '?' && fail "LC_ALL=C: a character without a look-alike on the main screen"
t send-keys -t "$pane" F1
wait_for "Esc"
screen | cut -c80 | grep -qF '?' && fail "LC_ALL=C: the help viewer's scroll bar has a character without a look-alike"
t kill-session -t "$pane"
echo "e2e terminals (no UTF-8): ok"
