#!/usr/bin/env bash
# Cross-builds the Windows side (cmake/mingw-w64.cmake), checks its ZIP
# package (package.sh), and runs under wine in a throw-away prefix: its unit
# tests (the COM port's with the far end of com_peer.py), eep-sim.exe on a
# COM port (tests/e2e/lib/sim_port.py), then the Windows programs end to end
# against the Linux eep-sim (e2e.sh), and every command without the screen
# against the Linux eep's on the same inputs (commands.sh). The prefix
# goes with its wine server at the end. Each wait has a time-out and says
# which one ran out.
#   tests/windows/cross.sh [BUILD_DIR [LINUX_BUILD_DIR]]
# (build-windows and build by default; the Linux build gives eep and eep-sim.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dir=${1:-$root/build-windows}
linux=${2:-$root/build}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$root" -B "$dir" --toolchain "$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$dir" -j "$jobs"
"$here/package.sh" "$dir"

source "$here/lib/prefix.bash"
peer=""
cleanup() {
  # The far end goes after the wine server: one that outlives the far end of
  # a port it has seen writes out all its objects.
  remove_prefix
  if [ -n "$peer" ]; then kill "$peer" 2>/dev/null || true; fi
}
trap cleanup EXIT
make_prefix || exit 1

# COM7 is a pseudo-terminal whose far end answers the COM port's tests.
python3 "$here/com_peer.py" "$WINEPREFIX/dosdevices/com7" "$WINEPREFIX/com7.ready" 600 &
peer=$!
for _ in $(seq 50); do [ -s "$WINEPREFIX/com7.ready" ] && break; sleep 0.1; done
if [ ! -s "$WINEPREFIX/com7.ready" ]; then
  echo "windows: the far end of COM7 (tests/windows/com_peer.py) did not start within 5 s" >&2
  exit 1
fi

status=0
EEP_WINE_COM=COM7 timeout 300 wine "$dir/eep_windows_tests.exe" --gtest_brief=1 || status=$?
if [ $status -eq 124 ]; then
  echo "windows: the unit tests under wine did not end within 300 s" >&2
elif [ $status -ne 0 ]; then
  echo "windows: the unit tests under wine failed (exit status $status)" >&2
fi

# eep-sim.exe serving COM5, a Linux pseudo-terminal on this side.
sim=0
timeout 180 python3 "$root/tests/e2e/lib/sim_port.py" windows "$dir" || sim=$?
if [ $sim -eq 124 ]; then
  echo "windows: the test of eep-sim.exe on a COM port did not end within 180 s" >&2
fi
[ $status -ne 0 ] || status=$sim

# Each of its waits has a time-out of its own; this one is for all of them.
e2e=0
EEP_E2E_PREFIX=$WINEPREFIX timeout 300 "$here/e2e.sh" "$dir" "$linux" || e2e=$?
[ $e2e -ne 124 ] || echo "windows: the end-to-end tests under wine did not end within 300 s" >&2
[ $status -ne 0 ] || status=$e2e

commands=0
EEP_E2E_PREFIX=$WINEPREFIX timeout 240 "$here/commands.sh" "$dir" "$linux" || commands=$?
[ $commands -ne 124 ] || echo "windows: the commands under wine did not end within 240 s" >&2
[ $status -ne 0 ] || status=$commands
exit $status
