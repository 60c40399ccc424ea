#!/usr/bin/env bash
# The manual pages render without a warning from man or mandoc, and name every command and
# option that `eep --help`, `eep COMMAND --help` and `eep-sim --help` list,
# and the environment the programs read.
set -euo pipefail
build=${1:?build directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() {
  LC_ALL=C MANWIDTH=80 man --warnings -E ascii -l "$build/man/$1" 2>"$work/$1.warnings" | col -b >"$work/$1.txt"
  if [ -s "$work/$1.warnings" ]; then
    echo "FAIL: man -l $1 warns:"; cat "$work/$1.warnings"; exit 1
  fi
  grep -q '@PROJECT_VERSION@' "$work/$1.txt" && { echo "FAIL: $1 has no version"; exit 1; }
  grep -qF "eep $("$build/eep" --version | cut -d' ' -f2)" "$work/$1.txt" || { echo "FAIL: $1 shows another version"; exit 1; }
}
render eep.1
render eep-sim.1
# mandoc's checks too, down to its warnings (a page without a date is one).
command -v mandoc >/dev/null || { echo "FAIL: mandoc is not installed (./test.sh installs it)"; exit 1; }
if ! mandoc -Tlint -W warning "$build/man/eep.1" "$build/man/eep-sim.1" >"$work/lint" 2>&1; then
  echo "FAIL: mandoc -Tlint:"; cat "$work/lint"; exit 1
fi

missing=()
# Whether a page shows a word on its own (not as part of a longer one).
shows() { grep -qE -- "(^|[^a-z0-9-])$2([^a-z0-9-]|\$)" "$work/$1.txt"; }

commands=$("$build/eep" --help | sed -n 's/^  \([a-z][a-z0-9-]*\)  .*/\1/p')
[ -n "$commands" ] || { echo "FAIL: eep --help lists no commands"; exit 1; }
for o in $("$build/eep" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
  shows eep.1 "$o" || missing+=("eep.1: $o (eep --help)")
done
for c in $commands; do
  shows eep.1 "eep $c" || missing+=("eep.1: the command $c (eep --help)")
  for o in $("$build/eep" "$c" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
    shows eep.1 "$o" || missing+=("eep.1: $o (eep $c --help)")
  done
done
for v in EEP_COM1 EEP_COM2 EEP_HOME EEP_DUMP_DIR XDG_STATE_HOME XDG_CONFIG_HOME NO_COLOR EEP.CFG dialout; do
  shows eep.1 "$v" || missing+=("eep.1: $v")
done
for o in $("$build/eep-sim" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
  shows eep-sim.1 "$o" || missing+=("eep-sim.1: $o (eep-sim --help)")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL: the manual pages (man/) lack what the programs list; add each to its page:"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "e2e manual: ok ($(wc -w <<<"$commands") commands)"
