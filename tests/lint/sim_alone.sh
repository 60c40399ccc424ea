#!/usr/bin/env bash
# The simulated radio is built from the model alone: no symbol of the screen
# (the toolkit, its dialogs, the help viewer, the menus) is linked into it,
# and it needs no curses library.
#   tests/lint/sim_alone.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
sim=${2:?the build directory}/eep-sim
[ -x "$sim" ] || { echo "no $sim: build it first"; exit 1; }
bad=0
screen=$(nm -C "$sim" | grep -E ' (ui|dialogs|hypertext|menu|app|cli)::' || true)
if [ -n "$screen" ]; then
  echo "eep-sim links $(wc -l <<<"$screen") symbols of the screen or the front ends, among them:"
  head -5 <<<"$screen"
  bad=1
fi
if ldd "$sim" | grep -i curses; then
  echo "eep-sim needs the curses library"
  bad=1
fi
[ $bad -eq 0 ] && echo "eep-sim: the model alone"
exit $bad
