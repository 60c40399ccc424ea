#!/usr/bin/env bash
# The user's own terminal named as the radio's port, in a real terminal:
# through /dev/tty, by its name and through a link. The full screen's read
# and write say why in the error panel and the screen goes on; eep read
# says so and ends. Nothing is sent onto the terminal, and it is still the
# terminal it was (keys still work, Alt-X still quits).
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

env="EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work EEP_COM1= EEP_COM2="

# Starts a shell line in a fresh pane and prints the pane's terminal.
start_pane() {
  t kill-session -t "$pane" 2>/dev/null || true
  t new-session -d -s "$pane" -x 80 -y 25 "$1"
}
pane_tty() { t display-message -p -t "$pane" '#{pane_tty}'; }

for how in /dev/tty name link; do
  # The full screen: eep reads its COM1 from EEP.CFG, which names the
  # pane's own terminal.
  start_pane "sleep 0.5; $env $eep; echo exit=\$?; sleep 30"
  tty=$(pane_tty)
  case $how in
    /dev/tty) port=/dev/tty ;;
    name) port=$tty ;;
    link) ln -sf "$tty" "$work/cable"; port=$work/cable ;;
  esac
  printf 'Default Com Port : COM1\r\nCOM1 Device : %s\r\n' "$port" >"$work/EEP.CFG"
  wait_for "UNTITLED"
  for command in r w; do
    radio_command "$command"
    wait_for "it is this terminal"
    screen | grep -qF "TV~" && fail "$how: a request reached the terminal"
    t send-keys -t "$pane" Enter
    for _ in $(seq 50); do screen | grep -qF "this terminal" || break; sleep 0.1; done
    screen | grep -qF "this terminal" && fail "$how: the panel stayed after a key"
  done
  t send-keys -t "$pane" M-x
  wait_for "exit=0"

  # The command line: the same port, as the pane's shell names it.
  case $how in
    /dev/tty) name_it='p=/dev/tty' ;;
    name) name_it='p=$(tty)' ;;
    link) name_it="ln -sf \$(tty) $work/cable; p=$work/cable" ;;
  esac
  start_pane "$name_it; $env $eep read --timeout 3 --port \"\$p\" $work/out.eep; echo exit=\$?; sleep 30"
  wait_for "exit="
  screen | grep -qF "exit=1" || fail "$how: eep read did not fail"
  screen | grep -qF "it is this terminal, not a serial port." || fail "$how: eep read did not say why"
  screen | grep -qF "TV~" && fail "$how: eep read sent a request onto the terminal"
  [ -e "$work/out.eep" ] && fail "$how: eep read wrote a file"
done
echo "PASS"
