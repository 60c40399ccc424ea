#!/usr/bin/env bash
# Builds eep when needed and starts it with the given arguments.
#   ./run.sh [FILE]          the programming tool
#   ./run.sh --demo [FILE]   the tool with a simulated radio on COM1
# EEP_BUILD_DIR names another build directory than ./build (one made by
# test.sh, say); one that exists keeps the build type it was made with.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${EEP_BUILD_DIR:-$here/build}"

if ! command -v cmake >/dev/null || ! dpkg -s libncurses-dev >/dev/null 2>&1; then
  echo "run.sh: installing the build tools first (./test.sh does the same)"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq g++ cmake make libncurses-dev libgtest-dev libgmock-dev
fi

# The demo takes the keyboard before anything else starts, so that keys
# typed while the build, the radio and the program come up wait, unchanged,
# for the program: a terminal left in its line mode would echo them, turn
# Enter into Ctrl-J and take Ctrl-D and Ctrl-V for itself. Ctrl-C still stops
# the build; the program's own raw mode follows from the radio's start on.
demo=0; [ "${1:-}" = "--demo" ] && demo=1
tty_mode=""
sim=""
put_back() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  if [ -n "$tty_mode" ]; then stty "$tty_mode" 2>/dev/null || true; fi
}
if [ $demo -eq 1 ] && [ -t 0 ]; then
  tty_mode=$(stty -g)
  trap put_back EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  stty -icanon -echo -icrnl -iexten -ixon min 1 time 0
fi

notice="building eep, about a minute the first time"
announced=0
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "$notice"
  announced=1
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi

# The build's own lines, told apart: a step of the build shows as progress
# (one line kept up to date on a terminal), the rest (a warning, an error)
# as it comes. Nothing is shown when everything is up to date.
show_progress() {
  local line on_tty=0 shown=0
  [ -t 1 ] && on_tty=1
  while IFS= read -r line; do
    case "$line" in
      "["*"%] Building "*|"["*"%] Linking "*)
        if [ "$announced" -eq 0 ]; then echo "$notice"; announced=1; fi
        if [ $on_tty -eq 1 ]; then
          printf '\r\033[K%s' "${line:0:79}"; shown=1
        else
          echo "$line"
        fi ;;
      "["*"%]"*) ;;
      *)
        if [ $shown -eq 1 ]; then echo; shown=0; fi
        echo "$line" ;;
    esac
  done
  if [ $shown -eq 1 ]; then printf '\r\033[K'; fi
  return 0
}
targets=(--target eep)
[ -f "$here/sim/main.cpp" ] && targets+=(--target eep-sim)
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" "${targets[@]}" 2>&1 | show_progress

if [ $demo -eq 1 ]; then
  shift
  state="${XDG_STATE_HOME:-$HOME/.local/state}/eep"
  mkdir -p "$state" && chmod 700 "$state"
  link="$state/demo-radio.tty"
  if [ -n "$tty_mode" ]; then stty raw -echo opost; fi  # output as before: the last lines print as usual
  "$build/eep-sim" --image "$state/demo-radio.img" --demo-channels --link "$link" >"$state/demo-sim.log" 2>&1 &
  sim=$!
  trap put_back EXIT
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  "$build/eep" --com1 "$link" "$@"
else
  exec "$build/eep" "$@"
fi
