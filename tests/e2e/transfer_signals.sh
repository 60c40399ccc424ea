#!/usr/bin/env bash
# A signal from outside or a crash in the middle of a clone transfer: the
# terminal settings come back, the port is given up (another program may
# open it, exclusive mode released, at once) and no partial file is left.
# The radio answers slowly, so that the transfer is still running.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

start_sim --demo-channels --turnaround 400
device=$(readlink -f "$work/radio.tty")

# Opens the device as a user that is not root (root passes exclusive mode).
open_device() {
  if [ "$(id -u)" -eq 0 ]; then
    chmod 666 "$device"
    setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "exec 3<>'$device'" 2>/dev/null
  else
    sh -c "exec 3<>'$device'" 2>/dev/null
  fi
}
open_device || fail "the radio's line cannot be opened before the test"

mkdir -p "$work/files"
for case in "TERM r" "HUP r" "INT r" "SEGV r" "ABRT r" "TERM w" "SEGV w"; do
  set -- $case
  sig=$1 what=$2
  echo "SIG$sig during a $( [ "$what" = r ] && echo read || echo write )"
  rm -f "$work/before" "$work/after" "$work/pid"
  cat >"$work/session.sh" <<SH
stty -g >"$work/before"
EEP_HOME="$work/files" EEP_DUMP_DIR="$work/files" XDG_STATE_HOME="$work/files" "$eep" --com1 "$work/radio.tty" </dev/tty &
echo \$! >"$work/pid"
wait \$! || true
stty -g >"$work/after"
echo "ended by $sig"
sleep 30
SH
  t new-session -d -s "$pane" -x 80 -y 25 "bash $work/session.sh"
  wait_for "UNTITLED"
  radio_command "$what"
  if [ "$what" = r ]; then wait_for "Reading Page 002"; else wait_for "Writing Page 002"; fi
  kill -s "$sig" "$(cat "$work/pid")"
  wait_for "ended by $sig"
  cmp -s "$work/before" "$work/after" || fail "SIG$sig during a transfer left the terminal settings changed"
  screen | grep -q "UNTITLED" && fail "SIG$sig during a transfer left the program's screen up"
  open_device || fail "SIG$sig during a transfer left the port taken"
  partial=$(find "$work/files" -name '.*' -type f)
  [ -z "$partial" ] || fail "SIG$sig during a transfer left partial files: $partial"
  t kill-session -t "$pane"
  sleep 1  # the radio finishes the reply it was working on
done
echo "e2e transfer signals: ok"
