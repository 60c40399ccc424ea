#!/usr/bin/env bash
# The real eep in tmux: File, Import CSV... puts a list into the open table
# from the selected channel after its review, F2 saves it; File, Export
# CSV... writes the list that eep export-csv writes of the saved file.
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
# Two rows the radio holds around one it does not.
printf 'Frequency,Mode\r\n460.000000,FM\r\n520.000000,FM\r\n461.000000,NFM\r\n' >"$work/MORE.CSV"

t new-session -d -s "$pane" -x 80 -y 25 \
  "cd $work && EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work/state $eep SIX.EEP; echo exit=\$?; sleep 30"
wait_for "SIX.EEP"
wait_for " 005 ch │ 455.0000"

t send-keys -t "$pane" Down Down M-f
wait_for "Import CSV..."
t send-keys -t "$pane" i
wait_for "IMPORT CSV FILE"
t send-keys -t "$pane" -l MORE.CSV
t send-keys -t "$pane" Enter
wait_for "From the selected channel, 002, on"
t send-keys -t "$pane" Enter
wait_for "Rows refused and changed:"
wait_for "Line 3: refused: frequency 520.000000 MHz is out of band"
wait_for "Line 4: changed: mode NFM is taken as FM"
t send-keys -t "$pane" Enter
wait_for "Imported 2 rows of MORE.CSV, 1 refused: Lines 2, 4 into channels 002-003"
wait_for " 003 ch │ 461.0000"

t send-keys -t "$pane" F2
wait_for "File Exists.  Overwrite?"
t send-keys -t "$pane" y
wait_for "Saved SIX.EEP (6 channels)"
got=$(tail -n 6 "$work/SIX.EEP" | tr -d '\r' | cut -c1-18 | iconv -f CP437 -t UTF-8)
want=" 000 ch │ 450.0000
 001 ch │ 451.0000
 002 ch │ 460.0000
 003 ch │ 461.0000
 004 ch │ 454.0000
 005 ch │ 455.0000"
[ "$got" = "$want" ] || fail "the file's channel lines: $got"

t send-keys -t "$pane" M-f
wait_for "Export CSV..."
t send-keys -t "$pane" e
wait_for "EXPORT CSV FILE"
wait_for "SIX.CSV"
t send-keys -t "$pane" Enter
wait_for "Exported 6 channels to SIX.CSV"
"$eep" export-csv "$work/SIX.EEP" - 2>/dev/null | cmp - "$work/SIX.CSV" || fail "the export differs from export-csv's"

t send-keys -t "$pane" M-x
wait_for "exit=0"
echo "e2e csv_menu: ok"
