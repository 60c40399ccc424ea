#!/usr/bin/env bash
# Cross-builds the Windows side (cmake/mingw-w64.cmake), checks its ZIP
# package (package.sh), and runs its unit tests (the COM port's with the far
# end of com_peer.py) and eep-sim.exe on a COM port
# (tests/e2e/lib/sim_port.py) under wine in a throw-away prefix, which
# goes with its wine server at the end. Each wait has a time-out and says
# which one ran out.
#   tests/windows/cross.sh [BUILD_DIR]     (build-windows by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-$root/build-windows}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$root" -B "$dir" --toolchain "$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$dir" -j "$jobs"
"$root/tests/windows/package.sh" "$dir"

command -v wine >/dev/null || { echo "windows: wine is not installed, so the Windows tests cannot run" >&2; exit 1; }
prefix=$(mktemp -d "${TMPDIR:-/tmp}/eep-wine-XXXXXX")
# No questions about wine's .NET and HTML parts, none of its own messages.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
peer=""
cleanup() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  # The far end goes after the wine server: one that outlives the far end of
  # a port it has seen writes out all its objects.
  if [ -n "$peer" ]; then kill "$peer" 2>/dev/null || true; fi
  rm -rf "$prefix"
}
trap cleanup EXIT

# The prefix is ready once wineboot has made it and its server has ended.
if ! timeout 120 wineboot -i >"$prefix.log" 2>&1 || ! timeout 60 wineserver -w; then
  echo "windows: wine did not make its prefix within its time ($prefix); what it said:" >&2
  cat "$prefix.log" >&2
  rm -f "$prefix.log"
  exit 1
fi
rm -f "$prefix.log"

# COM7 is a pseudo-terminal whose far end answers the COM port's tests.
python3 "$root/tests/windows/com_peer.py" "$prefix/dosdevices/com7" "$prefix/com7.ready" 600 &
peer=$!
for _ in $(seq 50); do [ -s "$prefix/com7.ready" ] && break; sleep 0.1; done
if [ ! -s "$prefix/com7.ready" ]; then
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
exit $status
