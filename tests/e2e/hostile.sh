#!/usr/bin/env bash
# The real eep in tmux reads hostile radios through the Radio menu: a page
# past offset 2040, a 200-byte line, lock bits past channel 243, and the
# lock pages sent again unasked. Each read ends as it should, the channel
# table on screen is what a complete read carried or else unchanged, the
# program quits cleanly,
# and (in the sanitizer build) neither program writes a report.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

# Sanitizer reports go to files here; none may appear.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$work/asan"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$work/asan"
no_report() {
  local r
  for r in "$work"/asan.*; do
    [ -e "$r" ] && fail "$1: sanitizer report $(basename "$r"): $(head -20 "$r")"
  done
  return 0
}

# Starts the demo radio (channels 000-003 and 010) with the given faults,
# and eep on it; then Alt-R, R, Y.
start_read() {
  rm -f "$work/requests.log" "$work/radio.img"
  start_sim --demo-channels --image "$work/radio.img" --log "$work/requests.log" "$@"
  t kill-session -t "$pane" 2>/dev/null || true
  t new-session -d -s "$pane" -x 80 -y 25 \
    "ASAN_OPTIONS=$ASAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work $eep --com1 $work/radio.tty; echo exit=\$?; sleep 30"
  wait_for "UNTITLED"
  radio_command r
}

requests() { [ -f "$work/requests.log" ] && wc -l <"$work/requests.log" || echo 0; }
# The requests once the radio has taken all that were sent (the paced radio
# may still be answering earlier ones when eep is done).
settled_requests() {
  local n m
  n=$(requests)
  for _ in $(seq 20); do
    sleep 0.3
    m=$(requests)
    [ "$m" = "$n" ] && break
    n=$m
  done
  echo "$n"
}

read_ended() {
  for _ in $(seq 100); do screen | grep -qF "READ" || return 0; sleep 0.1; done
  fail "$1: the read never ended"
}

# Channel rows of the list, as the screen shows them.
shows() { screen | grep -qF -- " $1 ch │ $2"; }
expect_channels() {
  local what=$1; shift
  while [ $# -gt 0 ]; do
    if [ "$2" = blank ]; then
      shows "$1" "" || fail "$what: no row for channel $1"
      screen | grep -F -- " $1 ch │ " | grep -qE "[0-9]{3}\.[0-9]{4}" && fail "$what: channel $1 not blank"
    else
      shows "$1" "$2" || fail "$what: channel $1 is not $2"
    fi
    shift 2
  done
}

# Alt-X (and Yes to the question when it comes): eep ends with status 0.
quit() {
  t send-keys -t "$pane" M-x
  for _ in $(seq 100); do
    screen | grep -qF "exit=" && break
    if screen | grep -qF "Are You Sure?"; then t send-keys -t "$pane" y; sleep 0.2; fi
    sleep 0.1
  done
  wait_for "exit=0"
  stop_sim
  [ -s "$work/radio.img" ] || fail "$1: the radio's memory file is gone"
  no_report "$1"
}

# (The list shows channels 000 to 007.)
empty_table=(000 blank 001 blank 002 blank 003 blank 007 blank)

# A page whose offset lies past 2040 (0x7FC: its bytes would run past the
# image): the read ends with the message, the table is as it was.
start_read --wrong-page-at 3:7FC
wait_for "Bad communication!! or Bad Address!! Please retry."
t send-keys -t "$pane" Enter
read_ended "offset past 2040"
n=$(settled_requests)
[ "$n" = 3 ] || fail "offset past 2040: $n requests"
expect_channels "offset past 2040" "${empty_table[@]}"
quit "offset past 2040"

# A line of 200 bytes for request 4: it is dropped and the read waits for a
# key; the key ends it, the table as it was.
start_read --long-line-at 4:200
for _ in $(seq 100); do [ "$(requests)" -ge 4 ] && break; sleep 0.1; done
sleep 0.5
[ "$(requests)" = 4 ] || fail "200-byte line: $(requests) requests"
screen | grep -qF "READ" || fail "200-byte line: the read did not wait"
t send-keys -t "$pane" x
read_ended "200-byte line"
expect_channels "200-byte line" "${empty_table[@]}"
quit "200-byte line"

# Lock bits set past channel 243: the read asks for the pages of the five
# channels in use (12 requests) and nothing outside the image, and the
# list shows them.
start_read --lock-bits-past-243
wait_for " 000 ch │ 446.0000"
read_ended "lock bits past 243"
expect_channels "lock bits past 243" 000 446.0000 001 433.5000 \
  002 "439.1250  │ -07.6000 │ TSQ" 003 462.5625 004 blank
n=$(settled_requests)
[ "$n" = 12 ] || fail "lock bits past 243: $n requests"
grep -q FFF "$work/requests.log" && fail "lock bits past 243: a page outside the image was asked for"
quit "lock bits past 243"

# The lock pages again, unasked, after page 40 (with the extra lock bits):
# page 40 completes the lock area twice, the channel pages are listed
# once, so the read still ends after 12 replies. The four extra lines
# answered requests early and the pages of channels 001 to 010 never came:
# the read says so and the table stays as it was.
start_read --repeat-lock-pages --lock-bits-past-243
wait_for "Bad communication!! or Bad Address!! Please retry."
t send-keys -t "$pane" Enter
read_ended "lock pages again"
expect_channels "lock pages again" "${empty_table[@]}"
n=$(settled_requests)
[ "$n" = 12 ] || fail "lock pages again: $n requests"
grep -q FFF "$work/requests.log" && fail "lock pages again: a page outside the image was asked for"
quit "lock pages again"

echo "e2e hostile: ok"
