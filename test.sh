#!/usr/bin/env bash
# Installs what the build needs (on Debian, only what is missing), builds,
# and runs every test: once in a plain build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows side (cross-built: its
# package, and its unit tests and eep-sim.exe under wine), then each fuzz
# target briefly.
#   ./test.sh           everything (what CI runs)
#   ./test.sh --quick   the plain build's unit and screen tests only
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake make libgtest-dev libgmock-dev libncurses-dev tmux
          clang libclang-rt-14-dev python3
          dpkg-dev debhelper lintian man-db groff-base mandoc bsdextrautils zsh  # the packages, manual and completion tests
          xterm xvfb xdotool  # the test in a real xterm
          ser2net  # radios on the network
          python3-jsonschema jq  # the JSON outputs checked against their schemas, the README's jq script
          g++-mingw-w64-x86-64-posix googletest wine wine64)  # the Windows side, cross-built and run under wine
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

quick=0
[ "${1:-}" = "--quick" ] && quick=1

jobs=$(nproc 2>/dev/null || echo 2)

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== plain build"
build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $quick -eq 1 ]; then
  (cd build && ctest -j "$jobs" --output-on-failure -L 'unit|screen')
  exit 0
fi
(cd build && ctest -j "$jobs" --output-on-failure)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
build build-asan -DCMAKE_BUILD_TYPE=Debug -DEEP_SANITIZE=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest -j "$jobs" --output-on-failure)

echo "== Windows cross build, its package, its unit tests and eep-sim.exe under wine"
tests/windows/cross.sh build-windows

if [ -x fuzz/run.sh ]; then
  echo "== fuzzers, briefly"
  fuzz/run.sh "${EEP_FUZZ_SECONDS:-30}"
fi
