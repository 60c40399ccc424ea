#!/usr/bin/env bash
# The real eep in a real xterm (Debian's, with its own defaults, in UTF-8)
# under Xvfb, keys and clicks made through XTEST as a keyboard and a mouse
# make them: Alt-X quits; Alt-F opens File, whose Save then saves; a click on
# File and one on its Save item save, and on its Exit item quit; a double
# click on a channel edits it. Each effect is seen outside the screen: the
# program's exit, the file it saves.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
eep=$(readlink -f "$build/eep")
work=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/xterm.log" ] && { echo "--- xterm:"; cat "$work/xterm.log"; }
  exit 1
}
for tool in Xvfb xterm xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (./test.sh installs xvfb, xterm and xdotool)"
done

# A display of its own, with nothing on it but the xterm: no window manager,
# the keyboard's focus where the pointer is.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
export HOME="$work" LC_ALL=C.UTF-8  # no resources of a user's own; UTF-8, as Debian's default locale is
unset XENVIRONMENT XAPPLRESDIR

# Waits (up to 10 s) until a command succeeds.
until_true() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}

# Starts eep in a new xterm in $work/run (arguments for eep follow); $win is
# the xterm's window, $pid eep's process. Returns once eep waits for keys in
# its raw mode, with its terminal modes sent.
start() {
  rm -rf "$work/run" && mkdir -p "$work/run"
  cat >"$work/session.sh" <<SH
cd "$work/run"
EEP_HOME="$work/run" EEP_DUMP_DIR="$work/run" sh -c 'echo \$\$ >"$work/run/pid"; exec "\$0" "\$@"' "$eep" "\$@"
echo "exit=\$?" >"$work/run/exit"
SH
  xterm -title eep-under-test -geometry 80x25+0+0 -e bash "$work/session.sh" "$@" >"$work/xterm.log" 2>&1 &
  win=$(timeout 10 xdotool search --sync --name '^eep-under-test$' | head -1) || fail "no xterm window"
  until_true test -s "$work/run/pid" || fail "the session did not start"
  pid=$(cat "$work/run/pid")
  local tty
  tty=$(readlink "/proc/$pid/fd/0")
  until_true eval "[ \"\$(readlink /proc/$pid/exe 2>/dev/null)\" = '$eep' ] && stty -a -F '$tty' | grep -qw -- -icanon && [ \"\$(cut -d' ' -f3 /proc/$pid/stat)\" = S ]" \
    || fail "eep never waited for a key"
  sleep 0.3  # the xterm takes in what eep sent
  xdotool mousemove --window "$win" 200 150
  xdotool windowfocus "$win" 2>/dev/null || true
  # Cell size: the text area is 80 x 25 cells inside a border of 2 pixels.
  eval "$(xdotool getwindowgeometry --shell "$win")"
  cell_w=$(( (WIDTH - 4) / 80 ))
  cell_h=$(( (HEIGHT - 4) / 25 ))
  [ "$cell_w" -gt 0 ] && [ "$cell_h" -gt 0 ] || fail "window of ${WIDTH}x${HEIGHT}"
}

# Waits for eep's end, with its exit status.
ended() {
  until_true test -s "$work/run/exit" || fail "$1: eep did not end"
  [ "$(cat "$work/run/exit")" = exit=0 ] || fail "$1: eep ended with $(cat "$work/run/exit")"
  until_true eval "! xdotool search --name '^eep-under-test$' >/dev/null" || fail "$1: the xterm stayed"
}
# Ends eep the way that works without a window manager or a menu, if it is
# still running, and the xterm with it.
stop() {
  kill "$pid" 2>/dev/null || true
  until_true eval "! xdotool search --name '^eep-under-test$' >/dev/null" || true
}
# Waits for eep to save UNTITLED in its directory.
saved() {
  until_true test -s "$work/run/UNTITLED" || { stop; fail "$1: nothing saved"; }
}
key() { xdotool key --delay 50 "$@"; }
# A click (or, with a count, that many) at a screen cell counted from 0.
click() {
  xdotool mousemove --window "$win" $(( 2 + $2 * cell_w + cell_w / 2 )) $(( 2 + $1 * cell_h + cell_h / 2 ))
  sleep 0.1
  xdotool click --repeat "${3:-1}" --delay 80 1
}

# Alt-X quits at once with a blank table.
start
key alt+x
ended "Alt-X"

# Alt-F opens File; Down twice reaches Save, whose Enter saves the blank
# table as UNTITLED (without the menu, the keys would edit channel 002).
start
key alt+f
sleep 0.3
key Down Down Return
saved "Alt-F, Save"
key alt+x
ended "Alt-X after the save"

# A click on File in the menu bar, then on its Save item; then File and Exit.
start
click 0 3
sleep 0.3
click 4 4
saved "click on File, Save"
click 0 3
sleep 0.3
click 7 4
ended "click on File, Exit"

# A double click on channel 002 edits it: a frequency typed and confirmed,
# then F2 saves the table with it.
start
click 5 20 2
sleep 0.5
xdotool type --delay 50 "439.725"
key Return
sleep 0.3
key F2
saved "double click on channel 002"
row=$(tr -d '\r' <"$work/run/UNTITLED" | iconv -f CP437 -t UTF-8 | grep '^ 002 ch' || true)
[[ "$row" == " 002 ch │ 439.7250"* ]] || { stop; fail "channel 002 as saved: '$row'"; }
key alt+x
ended "Alt-X after the edit"
echo "e2e xterm: ok (cells of ${cell_w}x${cell_h} pixels)"
