#!/usr/bin/env bash
# The seams check itself, on a small tree: a test of the system or one
# system's header above the seams is named by file and line; the same in a
# posix/ or windows/ side, and the standard headers, pass.
#   tests/lint/seams_test.sh [SOURCE_DIR]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
check="$root/tests/lint/seams.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree"/{top,low/posix,low/windows,sim}
printf 'top\nlow\n' >"$tree/FLOORS"
clean() {
  printf '#include <vector>\n#include <csignal>\n#include "low/l.h"\n' >"$tree/top/t.cpp"
  printf '#pragma once\n#include <cstdint>\n' >"$tree/low/l.h"
  printf '#include <unistd.h>\n#include <sys/stat.h>\n#ifdef __linux__\n#endif\n' >"$tree/low/posix/p.cpp"
  printf '#include <windows.h>\n#if defined(_WIN32)\n#endif\n' >"$tree/low/windows/w.cpp"
  printf '#include <string>\n' >"$tree/sim/s.cpp"
}

clean
out=$(bash "$check" "$tree") || { echo "FAIL: a tree with its system calls in its sides was refused:"; echo "$out"; exit 1; }

fails=0
# Each case: the file, the line it gets, and what the message must name.
while IFS='|' read -r file line want; do
  clean
  printf '%s\n' "$line" >>"$tree/$file"
  if out=$(bash "$check" "$tree"); then
    echo "FAIL: $file with '$line' passed"
    fails=1
  elif ! grep -qF "$file:" <<<"$out" || ! grep -qF "$want" <<<"$out"; then
    echo "FAIL: $file with '$line': expected the file and '$want', got: $out"
    fails=1
  fi
done <<'CASES'
top/t.cpp|#include <unistd.h>|header
top/t.cpp|#include <sys/socket.h>|header
low/l.h|  #  include <windows.h>|header
sim/s.cpp|#include <poll.h>|header
top/t.cpp|#ifdef _WIN32|test
low/l.h|#if !defined(__APPLE__) && defined(__linux__)|test
top/t.cpp|# elif __MINGW32__|test
CASES
exit $fails
