#!/usr/bin/env bash
# The real eep in tmux: three channels marked with Shift-Down, moved down
# twice with Alt-Down and saved; the file's channel lines stand in the new
# order, each under its new number.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

# Channels 000 to 005 on 450 to 455 MHz.
{
  echo "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode,TStep"
  for n in 0 1 2 3 4 5; do echo "$n,45$n.000000,,0.000000,,88.5,88.5,FM,5.00"; done
} >"$work/six.csv"
"$eep" import-csv "$work/six.csv" "$work/SIX.EEP" 2>/dev/null || fail "import-csv"

t new-session -d -s "$pane" -x 80 -y 25 \
  "cd $work && EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work/state $eep SIX.EEP; echo exit=\$?; sleep 30"
wait_for "SIX.EEP"
wait_for " 005 ch │ 455.0000"

# 001 to 003 marked, then moved down twice: 004 and 005 pass above them.
t send-keys -t "$pane" Down S-Down S-Down
t send-keys -t "$pane" M-Down
wait_for "Moved channels 001-003 to 002-004"
t send-keys -t "$pane" M-Down
wait_for "Moved channels 002-004 to 003-005"
wait_for " 005 ch │ 453.0000"

t send-keys -t "$pane" F2
wait_for "File Exists.  Overwrite?"
t send-keys -t "$pane" y
wait_for "Saved SIX.EEP (6 channels)"

got=$(tail -n 6 "$work/SIX.EEP" | tr -d '\r' | cut -c1-18 | iconv -f CP437 -t UTF-8)
want=" 000 ch │ 450.0000
 001 ch │ 454.0000
 002 ch │ 455.0000
 003 ch │ 451.0000
 004 ch │ 452.0000
 005 ch │ 453.0000"
[ "$got" = "$want" ] || fail "the file's channel lines: $got"

t send-keys -t "$pane" M-x
wait_for "exit=0"
echo "e2e organise: ok"
