#!/usr/bin/env bash
# The floors check itself, on a small tree of three floors: every way of
# writing an include that runs up or sideways is named by file and line,
# and a tree whose includes all run down passes.
#   tests/lint/floors_test.sh [SOURCE_DIR]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
check="$root/tests/lint/floors.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree"/{top,ui,mid,side,low,tests} "$tree"/low/posix
printf 'top\nui\nmid side\nlow\n' >"$tree/FLOORS"
clean() {
  echo '#pragma once' | tee "$tree/top/t.h" "$tree/ui/u.h" "$tree/mid/m.h" "$tree/side/s.h" "$tree/low/l.h" >/dev/null
  printf '#include "low/l.h"\n#include <curses.h>\n' >"$tree/ui/u.cpp"
  printf '#include "mid/m.h"\n#include "low/l.h"\n#include "../low/l.h"\n' >"$tree/top/t.cpp"
  printf '#include "mid/m.h"\n#include "low/l.h"\n#include <vector>\n' >"$tree/mid/m.cpp"
  printf '#include "low/l.h"\n' >"$tree/side/s.cpp"
  printf '#include "low/l.h"\n#include "l.h"\n' >"$tree/low/l.cpp"
  printf '#include "low/l.h"\n#include "../l.h"\n' >"$tree/low/posix/p.cpp"
}

clean
out=$(bash "$check" "$tree") || { echo "FAIL: a tree whose includes run down was refused:"; echo "$out"; exit 1; }

fails=0
# Each case: the file, the line it gets, and what the message must name.
while IFS='|' read -r file line want; do
  clean
  echo "$line" >>"$tree/$file"
  lineno=$(wc -l <"$tree/$file")
  if out=$(bash "$check" "$tree"); then
    echo "FAIL: $file: $line passed"; fails=1
  elif ! grep -qF "$file:$lineno: $want" <<<"$out"; then
    echo "FAIL: $file: $line: the message does not name $file:$lineno ($want):"; echo "$out"; fails=1
  fi
done <<'EOF'
low/l.cpp|#include "top/t.h"|low/ includes top/ from a higher floor
low/l.h|#  include "mid/m.h"|low/ includes mid/ from a higher floor
mid/m.cpp|#include "side/s.h"|mid/ includes side/ of its own floor
mid/m.cpp|#include "tests/x.h"|includes tests/, which is on no floor
low/l.cpp|#include "../top/t.h"|low/ includes top/ from a higher floor
low/l.cpp|#include "low/../mid/m.h"|low/ includes mid/ from a higher floor
low/l.cpp|#include "./../top/t.h"|low/ includes top/ from a higher floor
low/l.cpp|#include "../../outside.h"|includes a file outside the tree
mid/m.cpp|#include "ui/u.h"|mid/ includes ui/ from a higher floor
low/l.h|#include <curses.h>|low/ is below the screen and includes the curses library
side/s.cpp|#  include <ncursesw/curses.h>|side/ is below the screen and includes the curses library
mid/m.cpp|#include <term.h>|mid/ is below the screen and includes the curses library
low/posix/p.cpp|#include "mid/m.h"|low/ includes mid/ from a higher floor
low/posix/p.cpp|#include "../../top/t.h"|low/ includes top/ from a higher floor
low/posix/p.cpp|#include <curses.h>|low/ is below the screen and includes the curses library
EOF
[ $fails -eq 0 ] && echo "floors check: every wrong include is named"
exit $fails
