# Shared by the end-to-end scripts: a private tmux server, a scratch
# directory, and waiting for a text on the screen.
#   source "$(dirname "$0")/lib/tmux.bash"   (then: t, wait_for, fail, $work)
work=$(mktemp -d)
sock="eep-e2e-$$-$RANDOM"
pane=e2e
t() { tmux -L "$sock" "$@"; }
cleanup() { t kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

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
