#!/usr/bin/env bash
# Builds eep when needed and starts it with the given arguments.
#   ./run.sh [FILE]          the programming tool
#   ./run.sh --demo [FILE]   the tool with a simulated radio on COM1
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/build"

if ! command -v cmake >/dev/null || ! dpkg -s libncurses-dev >/dev/null 2>&1; then
  echo "run.sh: installing the build tools first (./test.sh does the same)"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq g++ cmake make libncurses-dev libgtest-dev libgmock-dev
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target eep $( [ -f "$here/sim/main.cpp" ] && echo --target eep-sim ) >/dev/null

if [ "${1:-}" = "--demo" ]; then
  shift
  state="${XDG_STATE_HOME:-$HOME/.local/state}/eep"
  mkdir -p "$state" && chmod 700 "$state"
  link="$state/demo-radio.tty"
  "$build/eep-sim" --image "$state/demo-radio.img" --demo-channels --link "$link" >"$state/demo-sim.log" 2>&1 &
  sim=$!
  trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null' EXIT
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  "$build/eep" --com1 "$link" "$@"
else
  exec "$build/eep" "$@"
fi
