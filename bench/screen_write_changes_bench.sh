#!/usr/bin/env bash
# The full screen's Write against its Write changes... of the same table:
# the real eep in tmux at 80x25, a radio of 244 channels in use on eep-sim
# paced at 9600 bit/s, one channel changed on the screen, then Radio >
# Write (every page, nothing read back) or Radio > Write changes... (the
# radio read, the list answered at once, the changed page written and read
# back). Each time runs from the Yes to the cloning question to the words
# on the message line; each is the best of --runs runs (default 3), every
# run on a fresh copy of the same radio.
#   cmake --build build --target eep eep-sim && bench/screen_write_changes_bench.sh build
set -euo pipefail
build=${1:?usage: screen_write_changes_bench.sh BUILD-DIRECTORY [--runs N]}
runs=3
[ "${2:-}" = --runs ] && runs=${3:?--runs needs a number}
eep="$build/eep"
[ -x "$eep" ] && [ -x "$build/eep-sim" ] || { echo "screen_write_changes_bench: no eep and eep-sim in $build" >&2; exit 1; }
command -v tmux >/dev/null || { echo "screen_write_changes_bench: tmux is not installed" >&2; exit 1; }

work=$(mktemp -d /tmp/eep-bench-XXXXXX)
sock="eep-bench-$$-$RANDOM"
sim=
t() { tmux -L "$sock" "$@"; }
stop_sim() { [ -n "$sim" ] || return 0; kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; sim=; }
cleanup() { stop_sim; t kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export EEP_HOME="$work" EEP_DUMP_DIR="$work" XDG_STATE_HOME="$work"
die() { echo "screen_write_changes_bench: $*" >&2; t capture-pane -p -t bench 2>/dev/null >&2 || true; exit 1; }

start_sim() {  # IMAGE
  rm -f "$work/radio.tty"
  "$build/eep-sim" --link "$work/radio.tty" --image "$1" --log "$work/requests.log" >"$work/sim.out" 2>&1 &
  sim=$!
  for _ in $(seq 50); do [ -e "$work/radio.tty" ] && return 0; sleep 0.1; done
  die "eep-sim did not start: $(cat "$work/sim.out")"
}
screen() { t capture-pane -p -t bench; }
wait_for() {  # TEXT [SECONDS]
  local tries=$(( ${2:-10} * 50 ))
  for _ in $(seq "$tries"); do screen | grep -qF -- "$1" && return 0; sleep 0.02; done
  die "never saw: $1"
}
now() { date +%s.%N; }

# The radio: every channel in use, written once by eep write.
source "$(dirname "$0")/lib/full_table.bash"
full_table "$eep" "$work/table.eep" "$work"
start_sim "$work/base.img"
"$eep" write --port "$work/radio.tty" "$work/table.eep" 2>"$work/write.log" || die "the first write: $(cat "$work/write.log")"
stop_sim

t new-session -d -s keeper -x 80 -y 25 "sleep 100000"
# One run of COMMAND (the Radio menu's key: w or c) on a fresh radio after
# channel 000 got another frequency on the screen; prints the seconds and
# the requests the radio got.
run_once() {
  cp "$work/base.img" "$work/run.img"
  : >"$work/requests.log"
  start_sim "$work/run.img"
  t new-session -d -s bench -x 80 -y 25 "$eep --com1 $work/radio.tty $work/table.eep; sleep 30"
  wait_for " 000 ch │ 401.0000"
  t send-keys -t bench Enter
  wait_for "Channel Number: 000"
  t send-keys -t bench -l "402.5"
  t send-keys -t bench Enter
  wait_for " 000 ch │ 402.5000"
  t send-keys -t bench M-r
  wait_for "Write changes..."
  t send-keys -t bench "$1"
  wait_for "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru"
  local t0 t1
  t0=$(now)
  t send-keys -t bench y
  if [ "$1" = c ]; then
    wait_for "Write 1 changed page?" 60
    t send-keys -t bench y
    wait_for "Wrote 1 changed page; all read back as written" 60
  else
    wait_for "Wrote 244 channels to the radio on" 60
  fi
  t1=$(now)
  t kill-session -t bench
  stop_sim
  echo "$(echo "$t1 - $t0" | bc) $(wc -l <"$work/requests.log") $(grep -c '^W' "$work/requests.log" || true)"
}

best() {  # COMMAND: the best time of the runs, with its requests and writes
  local best_line="" line
  for _ in $(seq "$runs"); do
    line=$(run_once "$1")
    if [ -z "$best_line" ] || [ "$(echo "${line%% *} < ${best_line%% *}" | bc)" = 1 ]; then best_line=$line; fi
  done
  echo "$best_line"
}

read -r write_s write_req write_w < <(best w)
read -r changes_s changes_req changes_w < <(best c)
echo "244 channels in use, one changed on the screen, eep-sim paced at 9600 bit/s, best of $runs runs:"
printf '%-34s %7.3f s  %4d requests (%3d writes)\n' "Radio > Write" "$write_s" "$write_req" "$write_w"
printf '%-34s %7.3f s  %4d requests (%3d writes)  = %.3f x Write\n' "Radio > Write changes... (verified)" \
  "$changes_s" "$changes_req" "$changes_w" "$(echo "$changes_s / $write_s" | bc -l)"
