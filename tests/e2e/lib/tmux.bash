# Shared by the end-to-end scripts: a private tmux server, a scratch
# directory, waiting for a text on the screen, the simulated radio and the
# Radio menu's commands.
#   build=...; source "$(dirname "$0")/lib/tmux.bash"
#   (then: t, wait_for, fail, $work, start_sim, stop_sim, radio_command)
work=$(mktemp -d)
sock="eep-e2e-$$-$RANDOM"
pane=e2e
t() { tmux -L "$sock" "$@"; }
sim=
cleanup() { stop_sim; t kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
# A session that lives as long as the script, so the server never exits
# between a test's kill-session and its next new-session (a new session
# asked of a server that is just going away fails).
t new-session -d -s keeper -x 80 -y 25 "sleep 100000"

# The screen of the pane as text.
screen() { t capture-pane -p -t "$pane"; }

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen 2>/dev/null || true
  exit 1
}

# Waits (up to 10 s) until the pane shows a text.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}

# Starts eep-sim with the given options on a pty linked at $work/radio.tty;
# $sim is its process.
start_sim() {
  rm -f "$work/radio.tty"
  "${build:?}/eep-sim" --link "$work/radio.tty" "$@" >"$work/sim.out" 2>&1 &
  sim=$!
  for _ in $(seq 50); do [ -e "$work/radio.tty" ] && break; sleep 0.1; done
  [ -e "$work/radio.tty" ] || fail "eep-sim did not start: $(cat "$work/sim.out")"
}

# Ends the simulated radio; it saves its memory as it stops.
stop_sim() {
  [ -n "$sim" ] || return 0
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  sim=
}

# A command of the Radio menu (r read, w write), confirmed with Yes.
radio_command() {
  t send-keys -t "$pane" M-r
  wait_for "Read all channels from the radio"
  t send-keys -t "$pane" "$1"
  # A write of a table of the default settings first asks whether the radio
  # keeps its own: ${2:-n} answers (n: the table's settings go in too).
  if [ "$1" = w ]; then
    for _ in $(seq 100); do
      if screen | grep -qF "Keep the radio's own"; then t send-keys -t "$pane" "${2:-n}"; break; fi
      screen | grep -qF "Set radio to cloning mode" && break
      sleep 0.1
    done
  fi
  wait_for "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru"
  t send-keys -t "$pane" y
}
