#!/usr/bin/env bash
# The manual pages render without a warning from man or mandoc, and name every command and
# option that `eep --help`, `eep COMMAND --help` and `eep-sim --help` list,
# and the environment the programs read; EXIT STATUS has an entry for eep
# and every command, and names each status a command is seen to end with.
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
# EXIT STATUS: an entry for eep and for every command, and each status a
# command is seen to end with below named in its entry ("1 when ...").
# The entries from the page's source: a name a line ("eep", "eep read"),
# a tab, the entry's text on one line.
awk '
  /^\.SH "EXIT STATUS"/ { on = 1; next }
  on && /^\.SH/ { exit }
  !on { next }
  /^\.TP/ { if (names != "") flush(); head = 1; next }
  head { head = 0; names = $0; text = ""; next }
  names != "" { text = text " " $0 }
  END { if (names != "") flush() }
  function flush(  line, n, parts, i) {
    line = names; gsub(/\\-/, "-", line)
    if (line ~ /^\.B eep/) { sub(/^\.B /, "", line); gsub(/"/, "", line); print line "\t" text }
    n = split(line, parts, "\"")
    for (i = 2; i <= n; i += 2) if (parts[i] ~ /^eep /) print parts[i] "\t" text
    names = ""
  }' "$build/man/eep.1" >"$work/status"
for c in "" $commands; do
  grep -q "^eep${c:+ $c}	" "$work/status" || missing+=("eep.1: EXIT STATUS has no entry for eep${c:+ $c}")
done
run=$work/run
mkdir -p "$run/state"
eep=$(cd "$build" && pwd)/eep
{
  echo "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode,TStep"
  echo "0,450.000000,,0.000000,,88.5,88.5,FM,5.00"
} >"$run/one.csv"
{
  echo "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode,TStep"
  echo "0,999.000000,,0.000000,,88.5,88.5,FM,5.00"
} >"$run/refused.csv"
printf 'not a table\n' >"$run/bad.eep"
head -c 100 /dev/zero >"$run/short.img"
ran() {  # STATUS COMMAND ARGS...: eep ends with STATUS, which the command's entry names
  local want=$1; shift
  local got=0
  (cd "$run" && EEP_HOME="$run" XDG_STATE_HOME="$run/state" EEP_DUMP_DIR="$run" TERM=dumb \
     "$eep" "$@" </dev/null >/dev/null 2>&1) || got=$?
  [ "$got" = "$want" ] || { echo "FAIL: eep $* ended with $got, not $want"; exit 1; }
  local name=eep
  grep -q "^eep $1	" "$work/status" && name="eep $1"
  grep "^$name	" "$work/status" | grep -qE "(^|[;:(),] *|	 *)$want (when|for|without)" \
    || missing+=("eep.1: EXIT STATUS of $name does not name $want (eep $*)")
}
"$build/eep" import-csv "$run/one.csv" "$run/one.eep" 2>/dev/null || { echo "FAIL: import-csv one.csv"; exit 1; }
cp "$run/one.eep" "$run/same.eep"
"$build/eep" import-csv "$run/one.csv" "$run/other.eep" 2>/dev/null
sed -i 's/Beep: on/Beep: off/' "$run/other.eep"
ran 0 check one.eep
ran 1 check bad.eep
ran 2 check
ran 0 diff one.eep same.eep
ran 1 diff one.eep other.eep
ran 2 diff one.eep missing.eep
ran 2 diff one.eep
ran 0 show one.eep
ran 1 show missing.eep
ran 2 show --bogus one.eep
ran 0 sort -o sorted.eep one.eep
ran 1 pack missing.eep
ran 2 sort --by colour one.eep
ran 0 export-csv one.eep -
ran 1 export-csv missing.eep out.csv
ran 1 import-csv refused.csv refused.eep
ran 2 import-csv one.csv
ran 1 convert short.img short.eep
ran 2 convert short.img
ran 0 backups
ran 2 backups extra
ran 1 ports --set com1 rfc2217://
ran 2 ports --set com3 /dev/null
ran 2 read --timeout soon out.eep
ran 2 write --yes one.eep
ran 2 ""
ran 0 --version
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL: the manual pages (man/) lack what the programs list; add each to its page:"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "e2e manual: ok ($(wc -w <<<"$commands") commands)"
